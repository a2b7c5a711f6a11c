file(REMOVE_RECURSE
  "CMakeFiles/widget_tests_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/widget_tests_autogen.dir/ParseCache.txt"
  "widget_tests_autogen"
  "CMakeFiles/widget_tests.dir/widget/SmokeTest.cpp.o"
  "CMakeFiles/widget_tests.dir/widget/SmokeTest.cpp.o.d"
  "CMakeFiles/widget_tests.dir/widget/main.cpp.o"
  "CMakeFiles/widget_tests.dir/widget/main.cpp.o.d"
  "CMakeFiles/widget_tests.dir/widget_tests_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/widget_tests.dir/widget_tests_autogen/mocs_compilation.cpp.o.d"
  "widget_tests"
  "widget_tests.pdb"
  "widget_tests[1]_tests.cmake"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/widget_tests.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/tenvo_test_support_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/tenvo_test_support_autogen.dir/ParseCache.txt"
  "tenvo_test_support_autogen"
  "CMakeFiles/tenvo_test_support.dir/support/ManualClock.cpp.o"
  "CMakeFiles/tenvo_test_support.dir/support/ManualClock.cpp.o.d"
  "CMakeFiles/tenvo_test_support.dir/support/ManualQueue.cpp.o"
  "CMakeFiles/tenvo_test_support.dir/support/ManualQueue.cpp.o.d"
  "CMakeFiles/tenvo_test_support.dir/tenvo_test_support_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/tenvo_test_support.dir/tenvo_test_support_autogen/mocs_compilation.cpp.o.d"
  "libtenvo_test_support.a"
  "libtenvo_test_support.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tenvo_test_support.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/widget_tests_autogen"
  "widget_tests_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/widget_tests_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

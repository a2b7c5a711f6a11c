file(REMOVE_RECURSE
  "CMakeFiles/tenvo_test_support_autogen"
  "tenvo_test_support_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/tenvo_test_support_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

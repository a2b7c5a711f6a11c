file(REMOVE_RECURSE
  "CMakeFiles/tenvo_autogen"
  "tenvo_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/tenvo_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

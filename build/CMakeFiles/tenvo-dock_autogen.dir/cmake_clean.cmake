file(REMOVE_RECURSE
  "CMakeFiles/tenvo-dock_autogen"
  "tenvo-dock_autogen/mocs_compilation.cpp"
)

# Per-language clean rules from dependency scanning.
foreach(lang )
  include(CMakeFiles/tenvo-dock_autogen.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

file(REMOVE_RECURSE
  "CMakeFiles/tenvo-dock_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/tenvo-dock_autogen.dir/ParseCache.txt"
  "tenvo-dock_autogen"
  "CMakeFiles/tenvo-dock.dir/main/app/main.cpp.o"
  "CMakeFiles/tenvo-dock.dir/main/app/main.cpp.o.d"
  "CMakeFiles/tenvo-dock.dir/tenvo-dock_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/tenvo-dock.dir/tenvo-dock_autogen/mocs_compilation.cpp.o.d"
  "tenvo-dock"
  "tenvo-dock.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tenvo-dock.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

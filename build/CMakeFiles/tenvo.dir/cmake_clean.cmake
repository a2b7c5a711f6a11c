file(REMOVE_RECURSE
  "CMakeFiles/tenvo_autogen.dir/AutogenUsed.txt"
  "CMakeFiles/tenvo_autogen.dir/ParseCache.txt"
  "tenvo_autogen"
  "CMakeFiles/tenvo.dir/main/model/DockEdge.cpp.o"
  "CMakeFiles/tenvo.dir/main/model/DockEdge.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/model/DockPlacement.cpp.o"
  "CMakeFiles/tenvo.dir/main/model/DockPlacement.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/model/EdgeHit.cpp.o"
  "CMakeFiles/tenvo.dir/main/model/EdgeHit.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/model/Settings.cpp.o"
  "CMakeFiles/tenvo.dir/main/model/Settings.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/platform/Clock.cpp.o"
  "CMakeFiles/tenvo.dir/main/platform/Clock.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/platform/Defaults.cpp.o"
  "CMakeFiles/tenvo.dir/main/platform/Defaults.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/platform/Geometry.cpp.o"
  "CMakeFiles/tenvo.dir/main/platform/Geometry.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/platform/NotificationCenter.cpp.o"
  "CMakeFiles/tenvo.dir/main/platform/NotificationCenter.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/platform/PropertyList.cpp.o"
  "CMakeFiles/tenvo.dir/main/platform/PropertyList.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/platform/QtClock.cpp.o"
  "CMakeFiles/tenvo.dir/main/platform/QtClock.cpp.o.d"
  "CMakeFiles/tenvo.dir/main/platform/ThreadQueue.cpp.o"
  "CMakeFiles/tenvo.dir/main/platform/ThreadQueue.cpp.o.d"
  "CMakeFiles/tenvo.dir/tenvo_autogen/mocs_compilation.cpp.o"
  "CMakeFiles/tenvo.dir/tenvo_autogen/mocs_compilation.cpp.o.d"
  "libtenvo.a"
  "libtenvo.pdb"
)

# Per-language clean rules from dependency scanning.
foreach(lang CXX)
  include(CMakeFiles/tenvo.dir/cmake_clean_${lang}.cmake OPTIONAL)
endforeach()

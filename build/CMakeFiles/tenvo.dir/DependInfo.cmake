
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/main/model/DockEdge.cpp" "CMakeFiles/tenvo.dir/main/model/DockEdge.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/model/DockEdge.cpp.o.d"
  "/work/main/main/model/DockPlacement.cpp" "CMakeFiles/tenvo.dir/main/model/DockPlacement.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/model/DockPlacement.cpp.o.d"
  "/work/main/main/model/EdgeHit.cpp" "CMakeFiles/tenvo.dir/main/model/EdgeHit.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/model/EdgeHit.cpp.o.d"
  "/work/main/main/model/Settings.cpp" "CMakeFiles/tenvo.dir/main/model/Settings.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/model/Settings.cpp.o.d"
  "/work/main/main/platform/Clock.cpp" "CMakeFiles/tenvo.dir/main/platform/Clock.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/platform/Clock.cpp.o.d"
  "/work/main/main/platform/Defaults.cpp" "CMakeFiles/tenvo.dir/main/platform/Defaults.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/platform/Defaults.cpp.o.d"
  "/work/main/main/platform/Geometry.cpp" "CMakeFiles/tenvo.dir/main/platform/Geometry.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/platform/Geometry.cpp.o.d"
  "/work/main/main/platform/NotificationCenter.cpp" "CMakeFiles/tenvo.dir/main/platform/NotificationCenter.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/platform/NotificationCenter.cpp.o.d"
  "/work/main/main/platform/PropertyList.cpp" "CMakeFiles/tenvo.dir/main/platform/PropertyList.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/platform/PropertyList.cpp.o.d"
  "/work/main/main/platform/QtClock.cpp" "CMakeFiles/tenvo.dir/main/platform/QtClock.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/platform/QtClock.cpp.o.d"
  "/work/main/main/platform/ThreadQueue.cpp" "CMakeFiles/tenvo.dir/main/platform/ThreadQueue.cpp.o" "gcc" "CMakeFiles/tenvo.dir/main/platform/ThreadQueue.cpp.o.d"
  "/work/main/build/tenvo_autogen/mocs_compilation.cpp" "CMakeFiles/tenvo.dir/tenvo_autogen/mocs_compilation.cpp.o" "gcc" "CMakeFiles/tenvo.dir/tenvo_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

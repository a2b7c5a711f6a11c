
# Consider dependencies only in project.
set(CMAKE_DEPENDS_IN_PROJECT_ONLY OFF)

# The set of languages for which implicit dependencies are needed:
set(CMAKE_DEPENDS_LANGUAGES
  )

# The set of dependency files which are needed:
set(CMAKE_DEPENDS_DEPENDENCY_FILES
  "/work/main/tests/support/ManualClock.cpp" "tests/CMakeFiles/tenvo_test_support.dir/support/ManualClock.cpp.o" "gcc" "tests/CMakeFiles/tenvo_test_support.dir/support/ManualClock.cpp.o.d"
  "/work/main/tests/support/ManualQueue.cpp" "tests/CMakeFiles/tenvo_test_support.dir/support/ManualQueue.cpp.o" "gcc" "tests/CMakeFiles/tenvo_test_support.dir/support/ManualQueue.cpp.o.d"
  "/work/main/build/tests/tenvo_test_support_autogen/mocs_compilation.cpp" "tests/CMakeFiles/tenvo_test_support.dir/tenvo_test_support_autogen/mocs_compilation.cpp.o" "gcc" "tests/CMakeFiles/tenvo_test_support.dir/tenvo_test_support_autogen/mocs_compilation.cpp.o.d"
  )

# Targets to which this target links.
set(CMAKE_TARGET_LINKED_INFO_FILES
  "/work/main/build/CMakeFiles/tenvo.dir/DependInfo.cmake"
  )

# Fortran module output directory.
set(CMAKE_Fortran_TARGET_MODULE_DIR "")

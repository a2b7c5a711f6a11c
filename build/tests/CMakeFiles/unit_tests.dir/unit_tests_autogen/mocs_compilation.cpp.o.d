tests/CMakeFiles/unit_tests.dir/unit_tests_autogen/mocs_compilation.cpp.o: \
 /work/main/build/tests/unit_tests_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h

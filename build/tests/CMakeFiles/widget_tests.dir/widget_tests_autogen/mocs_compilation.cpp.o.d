tests/CMakeFiles/widget_tests.dir/widget_tests_autogen/mocs_compilation.cpp.o: \
 /work/main/build/tests/widget_tests_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h

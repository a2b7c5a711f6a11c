tests/CMakeFiles/tenvo_test_support.dir/tenvo_test_support_autogen/mocs_compilation.cpp.o: \
 /work/main/build/tests/tenvo_test_support_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h

CMakeFiles/tenvo.dir/tenvo_autogen/mocs_compilation.cpp.o: \
 /work/main/build/tenvo_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h

CMakeFiles/tenvo-dock.dir/tenvo-dock_autogen/mocs_compilation.cpp.o: \
 /work/main/build/tenvo-dock_autogen/mocs_compilation.cpp \
 /usr/include/stdc-predef.h

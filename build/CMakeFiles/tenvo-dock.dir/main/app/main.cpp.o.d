CMakeFiles/tenvo-dock.dir/main/app/main.cpp.o: \
 /work/main/main/app/main.cpp /usr/include/stdc-predef.h

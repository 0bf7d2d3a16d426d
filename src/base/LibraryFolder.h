#pragma once

#include <QString>

// The folder of the program's own shared libraries, where its feature modules are as well
// (lib/vvi beside bin in the build and when installed): the folder of the library holding this
// function, wherever the executable was copied to. Empty when it cannot be told.
QString libraryFolder();

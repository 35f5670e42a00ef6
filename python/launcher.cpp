// CPython's own command, python3, as a program of the machine that a cross build
// is for: its tests run under that machine's emulator, in Debian's libpython for
// it, since Debian's python3 for another machine cannot be installed beside this
// machine's own.
#include <Python.h>

int main(int argc, char** argv) { return Py_BytesMain(argc, argv); }

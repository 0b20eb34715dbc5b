// Tessera's entry point.
#include "app/RunTessera.h"

int main(int argc, char** argv) { return RunTessera(argc, argv); }

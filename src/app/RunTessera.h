// The game run behind main(): a test can run the real game in a process of its own (the kill
// test stops it at a chosen store write) with the same command line the binary takes.
#pragma once

// Runs the game as the command line asks and answers the process exit code.
int RunTessera(int argc, const char* const* argv);

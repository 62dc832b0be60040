#pragma once
// The program run as a command: parses the arguments, asks the running window, prints
// the outcome and returns the exit code. Needs no display.

int RunCommandLine(int argc, char *argv[]);

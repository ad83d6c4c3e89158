// quelix-config: the setup program's settings from a shell.
#include "config_cli.h"

int main(int argc, char** argv) { return RunConfigCommand(argc, argv); }

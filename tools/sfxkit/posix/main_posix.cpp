#include "commands.h"

int main(int argc, char** argv) { return sfx::packer::RunCommandLine(sfx::packer::Args(argv + 1, argv + argc)); }

// The velotune program. With a command it is a tool without a window (velotune --help lists
// them); the composer's window is opened from here once it exists.
#include "app/cli/command.h"

int main(int argc, char** argv) { return cli::runProgram(argc, argv); }

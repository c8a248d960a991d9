// The velotune program. With a command it is a tool without a window (velotune --help lists
// them); otherwise it is the composer, on the song given or the last one.
#include "app/cli/command.h"
#include "app/composer/composer.h"

int main(int argc, char** argv) { return cli::runProgram(argc, argv, runComposer); }

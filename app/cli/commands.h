#pragma once
// The subcommands, each defined in its own <name>_command.cpp and listed in command_table.cpp.
#include "app/cli/command.h"

namespace cli {

extern const Command renderCommand;
extern const Command playCommand;
extern const Command infoCommand;
extern const Command buildCommand;

} // namespace cli

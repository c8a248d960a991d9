/*
 * Keeps the addresses of the subcommands in one fixed table, handed out as a span.
 */
#include "app/cli/command.h"
#include "app/cli/commands.h"

namespace cli {

namespace {
const Command* const table[] = {
    &renderCommand,
    &playCommand,
    &infoCommand,
    &buildCommand,
};
}

std::span<const Command* const> commands() { return table; }

} // namespace cli

#include "app/cli/command.h"

namespace cli {

std::span<const Command* const> commands() { return {}; }

} // namespace cli

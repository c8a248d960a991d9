#pragma once
// The platform of the command-line tools: no window and no sound card. Message boxes print
// their text on stderr and take their first answer; a fatal report ends the process with 255.
namespace cli {

void installToolHost();

} // namespace cli

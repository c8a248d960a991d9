#pragma once
// The platform of the command-line tools: no window and no sound card. A report prints its
// text on stderr (a fatal one then ends the process with 255). A question is never asked: a
// tool runs without anyone to answer, so it takes "No" and says in its own words what that
// meant (a sample that is not found stays missing).
#include "platform/headless/headless_services.h"

namespace cli {

class ToolServices : public platform::HeadlessServices {
public:
    ToolServices() { boxesToStderr = true; }
    platform::Answer messageBox(const char* text, const char* caption, platform::Buttons buttons) override;
};

void installToolHost();

} // namespace cli

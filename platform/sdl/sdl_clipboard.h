#pragma once
// The display's clipboard through SDL (on X11 the CLIPBOARD selection, which SDL answers for
// while the program reads its events). Needs SDL's video started (SdlServices::open).
#include "platform/clipboard.h"

namespace platform {

class SdlClipboard final : public Clipboard {
public:
    bool setText(const std::string& text) override;
    std::optional<std::string> text() override;
};

} // namespace platform

#pragma once
// The desktop's clipboard, holding text (UTF-8): what one program copies another can paste.
// The SDL backend's is the display's (sdl/sdl_clipboard.h); the headless backend and the
// tools without a window keep it in memory (MemoryClipboard), for this process alone.
#include <optional>
#include <string>

namespace platform {

class Clipboard {
public:
    // Puts the text on the clipboard; false when the desktop refused it.
    virtual bool setText(const std::string& text) = 0;
    // The clipboard's text; nothing when it holds no text (empty, or only another kind).
    virtual std::optional<std::string> text() = 0;

protected:
    ~Clipboard() = default;
};

class MemoryClipboard final : public Clipboard {
public:
    bool setText(const std::string& text) override
    {
        held = text;
        return true;
    }
    std::optional<std::string> text() override { return held; }

private:
    std::optional<std::string> held;
};

} // namespace platform

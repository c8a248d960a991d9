#include "platform/sdl/sdl_clipboard.h"

#include <SDL.h>

namespace platform {

bool SdlClipboard::setText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

std::optional<std::string> SdlClipboard::text()
{
    if (!SDL_HasClipboardText())
        return std::nullopt;
    // SDL gives an empty string, never null, when it cannot read the clipboard; it is freed
    // with SDL_free.
    char* got = SDL_GetClipboardText();
    if (!got)
        return std::nullopt;
    std::string text = got;
    SDL_free(got);
    if (text.empty())
        return std::nullopt;
    return text;
}

} // namespace platform

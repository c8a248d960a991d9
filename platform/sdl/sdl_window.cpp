/*
 * Shows the program's client area in a real SDL window and turns SDL's events into the program's
 * messages. Drawing is held in logical pixels in the screen buffer; present copies a part of it,
 * enlarged by the scale factor, to the window's surface, while pointer positions go the other way
 * through logical. The factor is settled in openNative, before the window is made. translate
 * appends messages to the caller's queue, but answers exposure and focus changes itself. It also
 * remembers the modifiers from keyboard events, because the mouse events need them.
 */
#include "platform/sdl/sdl_window.h"

#include "platform/sdl/window_scale.h"
#include "platform/utf8.h"

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
// What the first display leaves for windows (panels and docks taken off); its whole size where
// the driver cannot tell; 0 x 0 when not even that is known.
ScreenArea usableScreen()
{
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
        return {usable.x, usable.y, usable.w, usable.h};
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0)
        return {bounds.x, bounds.y, bounds.w, bounds.h};
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0)
        return {0, 0, mode.w, mode.h};
    return {};
}

// Without a display SDL falls back on a video driver that shows nothing; unless the user asked
// for one of those (SDL_VIDEODRIVER), a window there is a window nobody can see or close.
bool invisibleByDefault()
{
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    return (!asked || !*asked) && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}
} // namespace

bool SdlWindow::openNative(const char* title, std::int32_t& w, std::int32_t& h)
{
    // Video is started here and not with SDL's events, so no display is needed until a window is
    // wanted; when it already runs, this step is skipped.
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    if (invisibleByDefault()) {
        // Setting SDL's own error text lets the caller read this refusal from SDL_GetError, like a
        // failure of SDL itself.
        SDL_SetError("there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
        return false;
    }
    const ScreenArea usable = usableScreen();
    // w and h come in as the wanted client size in logical pixels and go back as the size
    // placeWindow chose, so the caller must go by them afterwards.
    const WindowPlace place = placeWindow(asked, rememberedScale(), w, h, minimumWidth, minimumHeight, usable);
    if (place.reduced)
        std::fprintf(stderr, "velotune: the window does not fit the screen (%d x %d) at scale %d; it opens at scale %d\n",
                     usable.w, usable.h, asked, place.scale);
    factor = place.scale;
    w = place.w;
    h = place.h;
    // With the screen's size unknown the computed place means nothing, and SDL is asked to centre
    // the window.
    const bool placed = usable.w > 0 && usable.h > 0;
    // The window is created hidden; showNative makes it visible and fills it at once.
    window = SDL_CreateWindow(title, placed ? place.x : SDL_WINDOWPOS_CENTERED, placed ? place.y : SDL_WINDOWPOS_CENTERED,
                              w * factor, h * factor, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
    if (!window)
        return false;
    // SDL counts in screen pixels, hence the multiplication. resized applies the same minimum
    // again, since a window manager need not honour this one.
    SDL_SetWindowMinimumSize(window, minimumWidth * factor, minimumHeight * factor);
    waitCursorChanged();
    // SDL starts with text input on; typed text comes only while the shell asks for it.
    textInputChanged();
    return true;
}

void SdlWindow::closeNative()
{
    // The default cursor is put in place first, so that neither pointer freed below is still the
    // current one. Nulling them lets waitCursorChanged create new ones if a window is opened
    // again.
    SDL_SetCursor(SDL_GetDefaultCursor());
    for (SDL_Cursor** cursor : {&busyPointer, &arrowPointer}) {
        if (*cursor)
            SDL_FreeCursor(*cursor);
        *cursor = nullptr;
    }
    if (window)
        SDL_DestroyWindow(window);
    // A null window is what present, waitCursorChanged and the file drop test for.
    window = nullptr;
}

void SdlWindow::showNative()
{
    SDL_ShowWindow(window);
    present(clientRect());
}

void SdlWindow::present(const Rect& area)
{
    // The surface is asked for at every call and never kept, because SDL invalidates it when the
    // window changes size.
    SDL_Surface* shown = window ? SDL_GetWindowSurface(window) : nullptr;
    // Clipping to the buffer keeps the copy from reading outside its pixels; an area wholly
    // outside draws nothing.
    const Rect part = intersection(area, screen.bounds());
    if (!shown || part.empty())
        return;
    screen.flush();
    // The client area's own pixels, seen by SDL without a copy.
    SDL_Surface* client = SDL_CreateRGBSurfaceWithFormatFrom(screen.row(0), screen.width(), screen.height(), 32,
                                                            screen.rowBytes(), SDL_PIXELFORMAT_RGB888);
    if (!client)
        return;
    SDL_Rect from{part.x, part.y, part.w, part.h};
    // At factor 3, the part at 10, 20 of 30 x 40 logical pixels lands at 30, 60 and covers 90 x
    // 120 screen pixels.
    SDL_Rect to{part.x * factor, part.y * factor, part.w * factor, part.h * factor};
    if (factor == 1)
        SDL_BlitSurface(client, &from, shown, &to);
    else
        SDL_BlitScaled(client, &from, shown, &to);
    // This frees only SDL's description of the pixels; the memory stays with the screen buffer.
    SDL_FreeSurface(client);
    SDL_UpdateWindowSurfaceRects(window, &to, 1);
}

void SdlWindow::textInputChanged()
{
    if (textInputOn())
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

std::string SdlWindow::clipboardText()
{
    // SDL allocates this text, so it is copied and then released with SDL_free, which accepts
    // null. A clipboard that cannot be read gives an empty string.
    char* text = SDL_GetClipboardText();
    std::string copy = text ? text : "";
    SDL_free(text);
    return copy;
}

void SdlWindow::setClipboardText(const std::string& text) { SDL_SetClipboardText(text.c_str()); }

void SdlWindow::titleChanged() { SDL_SetWindowTitle(window, title().c_str()); }

// While captured, the mouse is reported outside the window too, which is why logical must cope
// with negative positions.
void SdlWindow::captureChanged() { SDL_CaptureMouse(hasCapture() ? SDL_TRUE : SDL_FALSE); }

void SdlWindow::raise() { SDL_RaiseWindow(window); }

// Loads the PNG, redraws it into a surface of known pixel format whatever the file's own, undoes
// the premultiplied alpha in place and gives the result to SDL. The window must exist. False when
// the file cannot be read or SDL cannot make the surface.
bool SdlWindow::showIcon(const char* pngPath)
{
    cairo_surface_t* png = cairo_image_surface_create_from_png(pngPath);
    // cairo reports failure through an error surface, never through null, so the status decides.
    if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(png);
        return false;
    }
    // cairo's ARGB32 is premultiplied and of the machine's byte order; SDL takes it straight.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cairo_image_surface_get_width(png),
                                                       cairo_image_surface_get_height(png));
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, png, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    // cairo must finish its drawing before the pixels are touched directly.
    cairo_surface_flush(argb);
    const int w = cairo_image_surface_get_width(argb);
    const int h = cairo_image_surface_get_height(argb);
    const int stride = cairo_image_surface_get_stride(argb);
    unsigned char* pixels = cairo_image_surface_get_data(argb);
    for (int y = 0; y < h; ++y) {
        // The stride is in bytes and may exceed four times the width, so the row is found by byte
        // address before the cast.
        auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * stride);
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = p >> 24;
            // Alpha 0 would divide by zero below, and at 255 the premultiplied and straight
            // colours are equal.
            if (a == 0 || a == 255)
                continue;
            // Adding half of the alpha rounds to the nearest: a stored 64 at alpha 128 gives
            // (16320 + 64) / 128 = 128. The limit of 255 keeps a colour larger than its alpha from
            // spilling into the next channel.
            const auto straight = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            row[x] = a << 24 | straight(p >> 16 & 255) << 16 | straight(p >> 8 & 255) << 8 | straight(p & 255);
        }
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, stride, SDL_PIXELFORMAT_ARGB8888);
    if (icon) {
        // SDL copies the icon, so the surface can go at once. It borrows argb's pixels, which is
        // why argb is destroyed only after it.
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
    cairo_surface_destroy(argb);
    cairo_surface_destroy(png);
    return icon != nullptr;
}

void SdlWindow::waitCursorChanged()
{
    if (!window)
        return;
    const bool busy = waitCursor();
    // A reference to the member, so that a pointer created on first use is kept there for the next
    // change and freed by closeNative.
    SDL_Cursor*& cursor = busy ? busyPointer : arrowPointer;
    if (!cursor)
        cursor = SDL_CreateSystemCursor(busy ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
    if (cursor)
        SDL_SetCursor(cursor);
}

// At factor 2, pixel -1 gives -((1 + 1) / 2) = -1 and -3 gives -2; plain division would turn -1
// into 0, a position inside the window.
std::int32_t SdlWindow::logical(std::int32_t pixels) const
{
    // Rounded down, so that the pixels left of (above) the window are negative.
    return pixels >= 0 ? pixels / factor : -((-pixels + factor - 1) / factor);
}

bool SdlWindow::resized(std::int32_t pixelW, std::int32_t pixelH, Message& message)
{
    // The pixels beyond a whole multiple of the scale stay white.
    if (SDL_Surface* shown = SDL_GetWindowSurface(window))
        SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 255, 255, 255));
    // At factor 2 a width of 401 pixels makes 200 logical ones, with one column left over. When
    // resizeClient returns false no message follows, so the picture is put back here over the
    // white just filled in.
    if (!resizeClient(std::max(minimumWidth, pixelW / factor), std::max(minimumHeight, pixelH / factor))) {
        present(clientRect());
        return false;
    }
    message = sizeMessage();
    return true;
}

// SDL's masks cover the left and right key of each kind, so either one sets the flag.
std::intptr_t SdlWindow::modifiers(Uint16 mod)
{
    return ((mod & KMOD_SHIFT) ? keyflag::Shift : 0) | ((mod & KMOD_CTRL) ? keyflag::Control : 0) |
           ((mod & KMOD_ALT) ? keyflag::Alt : 0);
}

// One event may give no message, one or several. Events of other windows are dropped through ours,
// and SdlServices::translate stamps the time on whatever is appended here.
void SdlWindow::translate(const SDL_Event& event, std::deque<Message>& messages)
{
    Message message;
    switch (event.type) {
    case SDL_WINDOWEVENT:
        if (!ours(event.window.windowID))
            return;
        switch (event.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (resized(event.window.data1, event.window.data2, message))
                messages.push_back(message);
            return;
        case SDL_WINDOWEVENT_EXPOSED:
            // The buffer still holds the picture, so it is copied again without asking the program
            // to paint.
            present(clientRect());
            return;
        case SDL_WINDOWEVENT_CLOSE:
            messages.push_back({msg::Close, 0, 0});
            return;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            // Keys pressed or released while another window had the focus were not reported here,
            // so the state is read afresh.
            heldModifiers = static_cast<Uint16>(SDL_GetModState());
            return;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Alt+Tab: the Alt released after coming back must not open the menu bar.
            shell().keyboardLost();
            return;
        default:
            return;
        }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (!ours(event.button.windowID) || (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT))
            return;
        const bool left = event.button.button == SDL_BUTTON_LEFT;
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const std::uint32_t id = left ? (down ? msg::LeftButtonDown : msg::LeftButtonUp)
                                      : (down ? msg::RightButtonDown : msg::RightButtonUp);
        messages.push_back(stylusMessage(id, logical(event.button.x), logical(event.button.y), modifiers(heldModifiers)));
        return;
    }
    case SDL_MOUSEMOTION:
        if (ours(event.motion.windowID))
            messages.push_back(stylusMessage(msg::MouseMove, logical(event.motion.x), logical(event.motion.y),
                                             modifiers(heldModifiers)));
        return;
    case SDL_MOUSEWHEEL: {
        if (!ours(event.wheel.windowID) || (event.wheel.y == 0 && event.wheel.x == 0))
            return;
        // SDL marks a wheel whose direction the system has reversed; the sign is turned back so
        // that positive always means away from the user.
        const int flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const std::intptr_t point = pointParam(logical(x), logical(y));
        // The wheel turned with Shift held goes sideways, as on the rest of the desktop: away
        // from the user is to the left.
        const bool shifted = (heldModifiers & KMOD_SHIFT) != 0;
        const int up = flip * event.wheel.y;
        // One notch away from the user with Shift held makes up 1 and right -1: a single
        // MouseHWheel of -1 goes out and no MouseWheel.
        const int right = flip * event.wheel.x + (shifted ? -up : 0);
        // The count is widened with its sign before it becomes unsigned, so that a reader casting
        // back to a signed type gets -1 again.
        if (up != 0 && !shifted)
            messages.push_back({msg::MouseWheel, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(up)), point});
        if (right != 0)
            messages.push_back({msg::MouseHWheel, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(right)), point});
        return;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (!ours(event.key.windowID))
            return;
        heldModifiers = event.key.keysym.mod;
        const std::uint32_t key = keyCode(event.key.keysym.sym);
        // A key of another layout may have no code of ours but still its place (the piano keys
        // go by place); SDL's scancodes are the USB usages keypos counts in.
        const SDL_Scancode place = event.key.keysym.scancode;
        // Position 0 stands for no place, as SDL's scancode 0 is the unknown key. A key with
        // neither code nor position makes no message.
        const std::uint32_t position = place > 0 && place < 256 ? static_cast<std::uint32_t>(place) : 0;
        if (key != 0 || position != 0) {
            Message message = keyMessage(event.type == SDL_KEYDOWN ? msg::KeyDown : msg::KeyUp, key,
                                         event.key.repeat != 0, modifiers(event.key.keysym.mod));
            message.lParam |= positionParam(position);
            messages.push_back(message);
        }
        return;
    }
    case SDL_TEXTINPUT:
        if (!ours(event.text.windowID))
            return;
        // The loop has no step of its own: it relies on decodeUtf8 moving p past the character
        // read. One event may carry several characters, and each becomes its own message.
        for (const char* p = event.text.text; *p;)
            messages.push_back({msg::TextInput, decodeUtf8(p), 0});
        return;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
        // SDL hands the text over: it is ours to free, whatever becomes of it.
        if (event.type == SDL_DROPFILE && event.drop.file && window &&
            (event.drop.windowID == 0 || ours(event.drop.windowID))) {
            const Point at = pointer();
            messages.push_back(dropMessage(event.drop.file, at.x, at.y));
        }
        SDL_free(event.drop.file);
        return;
    default:
        return;
    }
}

Point SdlWindow::pointer() const
{
    int x = 0;
    int y = 0;
    if (SDL_GetMouseFocus() == window) {
        SDL_GetMouseState(&x, &y);
    } else {
        // A drag from another program holds the pointer, so the window hears nothing of its
        // moves: the desktop's pointer less the window's place says where it is.
        int left = 0;
        int top = 0;
        SDL_GetGlobalMouseState(&x, &y);
        SDL_GetWindowPosition(window, &left, &top);
        // With the desktop's pointer at 500 and the window's left edge at 420, 80 pixels remain,
        // which is 40 logical ones at factor 2.
        x -= left;
        y -= top;
    }
    return {logical(x), logical(y)};
}

// Maps SDL's layout-dependent key to the program's code, or to 0 where there is none; translate
// then still sends the key if its position is known. Letters become capitals, digits keep their
// character code, and F1 to F12 run from 0x70, so F5 gives 0x74. Left and right modifiers share
// one code.
std::uint32_t keyCode(SDL_Keycode key)
{
    if (key >= SDLK_a && key <= SDLK_z)
        return static_cast<std::uint32_t>(key - SDLK_a + 'A');
    if (key >= SDLK_0 && key <= SDLK_9)
        return static_cast<std::uint32_t>(key);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return static_cast<std::uint32_t>(0x70 + (key - SDLK_F1));
    switch (key) {
    case SDLK_BACKSPACE: return key::Back;
    case SDLK_TAB: return key::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return key::Return;
    case SDLK_ESCAPE: return key::Escape;
    case SDLK_SPACE: return key::Space;
    case SDLK_PAGEUP: return key::PageUp;
    case SDLK_PAGEDOWN: return key::PageDown;
    case SDLK_END: return key::End;
    case SDLK_HOME: return key::Home;
    case SDLK_LEFT: return key::Left;
    case SDLK_UP: return key::Up;
    case SDLK_RIGHT: return key::Right;
    case SDLK_DOWN: return key::Down;
    case SDLK_DELETE: return key::Delete;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return key::Control;
    case SDLK_LALT:
    case SDLK_RALT: return key::Alt;
    default: return 0;
    }
}

} // namespace platform

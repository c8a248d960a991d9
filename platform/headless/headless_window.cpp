/*
 * Turns a test's input calls into the messages a real window would get and posts them to the
 * services' queue. Nothing is handled during the call: the program sees the input when its loop
 * next fetches messages.
 */
#include "platform/headless/headless_window.h"

#include "platform/utf8.h"

namespace platform {

void HeadlessWindow::stylusDown(int button, std::int32_t x, std::int32_t y, std::intptr_t modifiers)
{
    // Any button other than 0 counts as the right one.
    post(stylusMessage(button == 0 ? msg::LeftButtonDown : msg::RightButtonDown, x, y, modifiers));
}

void HeadlessWindow::stylusMove(std::int32_t x, std::int32_t y, std::intptr_t modifiers)
{
    post(stylusMessage(msg::MouseMove, x, y, modifiers));
}

void HeadlessWindow::stylusUp(int button, std::int32_t x, std::int32_t y, std::intptr_t modifiers)
{
    post(stylusMessage(button == 0 ? msg::LeftButtonUp : msg::RightButtonUp, x, y, modifiers));
}

void HeadlessWindow::tap(std::int32_t x, std::int32_t y)
{
    stylusDown(0, x, y);
    stylusUp(0, x, y);
}

void HeadlessWindow::keyDown(std::uint32_t key, bool repeat, std::intptr_t modifiers)
{
    Message message = keyMessage(msg::KeyDown, key, repeat, modifiers);
    // Adds the key's place on a US keyboard to the flags keyMessage has already set in lParam.
    message.lParam |= positionParam(keypos::usPosition(key));
    post(message);
}

void HeadlessWindow::keyUp(std::uint32_t key, std::intptr_t modifiers)
{
    Message message = keyMessage(msg::KeyUp, key, false, modifiers);
    message.lParam |= positionParam(keypos::usPosition(key));
    post(message);
}

void HeadlessWindow::pressKey(std::uint32_t key, std::intptr_t modifiers)
{
    keyDown(key, false, modifiers);
    keyUp(key, modifiers);
}

bool HeadlessWindow::type(const char* text)
{
    if (!textInputOn())
        return false;
    // decodeUtf8 moves p past the character it reads, so the loop has no step of its own.
    for (const char* p = text; *p;)
        post({msg::TextInput, decodeUtf8(p), 0});
    return true;
}

void HeadlessWindow::wheel(int notches, std::int32_t x, std::int32_t y, bool sideways)
{
    // The sign survives the unsigned parameter: -1 becomes the largest value and reads as -1 again
    // when cast back to intptr_t.
    post({sideways ? msg::MouseHWheel : msg::MouseWheel, static_cast<std::uintptr_t>(static_cast<std::intptr_t>(notches)),
          pointParam(x, y)});
}

void HeadlessWindow::resize(std::int32_t w, std::int32_t h)
{
    // No size message is posted when resizeClient returns false.
    if (resizeClient(w, h))
        post(sizeMessage());
}

void HeadlessWindow::drop(const std::string& path, std::int32_t x, std::int32_t y)
{
    if (exists())
        post(dropMessage(path, x, y));
}

void HeadlessWindow::close()
{
    if (exists())
        post({msg::Close, 0, 0});
}

} // namespace platform

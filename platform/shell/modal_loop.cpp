/*
 * Pumps messages for one open overlay, sorting each into input for the shell, work to dispatch
 * now, or messages kept for later. The overlay ends the loop by finishing itself while handling
 * input.
 */
#include "platform/shell/modal_loop.h"

#include "platform/message_hook.h"
#include "platform/services.h"
#include "platform/shell/overlay.h"
#include "platform/shell/shell.h"

#include <vector>

namespace platform {
namespace {

bool isInput(std::uint32_t id)
{
    switch (id) {
    case msg::MouseMove:
    case msg::LeftButtonDown:
    case msg::LeftButtonUp:
    case msg::RightButtonDown:
    case msg::RightButtonUp:
    case msg::MouseWheel:
    case msg::MouseHWheel:
    case msg::KeyDown:
    case msg::KeyUp:
    case msg::TextInput: return true;
    default: return false;
    }
}

bool goesOn(std::uint32_t id)
{
    switch (id) {
    case msg::Timer:
    case msg::Paint:
    case msg::Size:
    case msg::WaveOpen:
    case msg::WaveClose:
    case msg::WaveDone: return true;
    default: return false;
    }
}

} // namespace

void runModal(Shell& shell, Overlay& overlay)
{
    Services& host = services();
    overlay.begin();
    shell.open(overlay);
    std::vector<Message> later;
    while (!overlay.finished()) {
        Message message;
        // The message that ends the wait is kept as well, so the loops outside also get it.
        if (!host.waitMessage(message)) {
            later.push_back(message);
            overlay.cancel();
            break;
        }
        // The hook comes first: what it consumes is neither dispatched nor kept.
        if (hookConsumes(message))
            continue;
        if (isInput(message.id)) {
            shell.modalInput(message);
        } else if (goesOn(message.id)) {
            host.dispatchMessage(message);
        } else {
            later.push_back(message);
        }
    }
    shell.close(overlay);
    shell.modalEnded();
    // Posted only now, because waitMessage would hand them straight back if they were posted
    // inside the loop.
    for (const Message& message : later)
        host.postMessage(message);
}

} // namespace platform

#pragma once
// A look at every message the GUI thread's loops fetch, before it is dispatched: the program's
// own message loop and the modal loop of menus, dialogs and boxes both consult the head of the
// one list of hooks, so what a hook takes (the wave-output notices) keeps reaching it while a
// menu or a box is up.
#include "platform/messages.h"

namespace platform {

class MessageHook {
public:
    // True when the message was consumed and must not be dispatched.
    virtual bool preTranslate(const Message& message) = 0;

    MessageHook* next = nullptr;

protected:
    ~MessageHook() = default;
};

// Puts hook at the head of the list (its next is the former head).
void addMessageHook(MessageHook& hook);
// Takes hook out of the list wherever it is; a hook not in the list is ignored.
void removeMessageHook(MessageHook& hook);
MessageHook* firstMessageHook();
// What a message loop does with a fetched message: true when the head hook consumed it.
bool hookConsumes(const Message& message);

} // namespace platform

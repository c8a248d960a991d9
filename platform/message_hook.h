#pragma once
// A look at every message the GUI thread's loop fetches, before it is dispatched. The loop
// consults only the head of its list of hooks.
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

} // namespace platform

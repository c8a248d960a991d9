/*
 * Keeps the hooks in a list linked through their own next pointers, the last added first.
 */
#include "platform/message_hook.h"

namespace platform {
namespace {
MessageHook* head = nullptr;
}

void addMessageHook(MessageHook& hook)
{
    hook.next = head;
    head = &hook;
}

void removeMessageHook(MessageHook& hook)
{
    // link is the address of the pointer leading to a hook, so the head needs no special case.
    for (MessageHook** link = &head; *link; link = &(*link)->next) {
        if (*link == &hook) {
            *link = hook.next;
            hook.next = nullptr;
            return;
        }
    }
}

MessageHook* firstMessageHook() { return head; }

bool hookConsumes(const Message& message) { return head && head->preTranslate(message); }

} // namespace platform

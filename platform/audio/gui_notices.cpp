/*
 * Hands wave messages from the GUI thread's loops to the procedure of the output they name,
 * through a map keyed by handle. An entry is made on opening, marked when closing begins and
 * erased when the close message comes through, and the hook is installed just while the map has
 * entries.
 */
#include "platform/audio/gui_notices.h"

#include "platform/message_hook.h"

#include <map>

namespace platform {
namespace {

// Writes kind only when it returns true; the caller's variable is uninitialised until then.
bool noticeKind(std::uint32_t id, WaveNotice::Kind& kind)
{
    switch (id) {
    case msg::WaveOpen: kind = WaveNotice::Kind::Open; return true;
    case msg::WaveClose: kind = WaveNotice::Kind::Close; return true;
    case msg::WaveDone: kind = WaveNotice::Kind::Done; return true;
    default: return false;
    }
}

class GuiNotices final : public MessageHook {
public:
    struct Output {
        WaveNotify notify;
        bool open = true;
    };

    bool preTranslate(const Message& message) override
    {
        WaveNotice::Kind kind;
        if (!noticeKind(message.id, kind))
            return false;
        const auto handle = static_cast<WaveHandle>(message.wParam);
        const auto output = outputs.find(handle);
        // An output opened without a procedure has no entry here, and false leaves its message to
        // the loop.
        if (output == outputs.end())
            return false;
        if (kind == WaveNotice::Kind::Close) {
            outputs.erase(output);
            if (outputs.empty())
                removeMessageHook(*this);
            return true;
        }
        if (output->second.open) {
            // The procedure may close this output or open another: its entry is read first.
            const WaveNotify notify = output->second.notify;
            notify.proc(notify.instance, {kind, handle, reinterpret_cast<WaveHeader*>(message.lParam), message.time});
        }
        return true;
    }

    // The outputs whose notices this hook takes, until their close notice passed.
    std::map<WaveHandle, Output> outputs;
};

GuiNotices hook;

} // namespace

void guiNoticesOpened(WaveHandle handle, const WaveNotify& notify)
{
    // Tested before the insertion, so a second output open at the same time does not add the hook
    // again.
    if (hook.outputs.empty())
        addMessageHook(hook);
    hook.outputs[handle] = {notify, true};
}

void guiNoticesClosing(WaveHandle handle)
{
    // The entry is marked, not erased: done messages still in the queue must find it to be
    // swallowed.
    const auto output = hook.outputs.find(handle);
    if (output != hook.outputs.end())
        output->second.open = false;
}

} // namespace platform

#pragma once
// The GUI thread's side of the wave notices of outputs opened with NoticeThread::Gui: while such
// an output is open, a message hook (platform/message_hook.h) takes its notices out of the GUI
// thread's loops and hands them to its notice procedure, read into a WaveNotice. The messages
// that follow its close (the close notice, buffers handed back by a reset just before) are
// taken and dropped: the procedure's owner may be gone by then. Called on the GUI thread only,
// by the backends' open and close.
#include "platform/audio/wave_out.h"

namespace platform {

// The output opened: its notices go to notify.proc from now on.
void guiNoticesOpened(WaveHandle handle, const WaveNotify& notify);
// The output closes: what it posted is dropped up to its close notice.
void guiNoticesClosing(WaveHandle handle);

} // namespace platform

#pragma once
// The composer: `velotune [--scale N] [SONG]`. Start-up, the message loop and the end, in this
// order:
//   1. the platform: SDL (window, input, timers, sound), or the headless one of a scripted
//      session (VELOTUNE_SESSION, session.h);
//   2. the user's folders; one instance per user (single_instance.h): a second start without a
//      song brings the first forward and ends here, one with a song waits until the first has
//      closed;
//   3. the application: settings (a first start copies the demo song), skin, controls, engine;
//   4. the window with its menu bar, shown at the last run's size and scale; its first paint
//      posts the opening of the song (a recovery copy left by a composer that did not end
//      properly, if the user takes it; else the command line's, else the last one), which
//      then starts playing;
//   5. the message loop, until the window is closed (Exit, the close button, SIGTERM, Escape:
//      each asks to save a modified song first);
//   6. playback stopped, the recovery copy removed, the sound output closed, the settings
//      written, the socket given up.
// Exit status: 0 done; 1 the program could not run (no window, no skin, no home folder) or the
// settings could not be written; a fatal report ends it with 255.
// song: an absolute path or null; scale: the window's pixel size, 0 to fit it to the screen.
int runComposer(const char* song, int scale);

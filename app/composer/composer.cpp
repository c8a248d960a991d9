/*
 * Takes the program from the choice of platform to its exit status. runComposer installs either a
 * scripted session or SDL, and both paths then go through compose, which sets up the application,
 * runs the message loop and shuts down. The platform objects belong to runComposer, so they
 * outlive the application that compose creates and destroys.
 */
#include "app/composer/composer.h"

#include "app/composer/application.h"
#include "app/composer/folders.h"
#include "app/session/session.h"
#include "app/composer/single_instance.h"
#include "app/session/transcript.h"
#include "core/error_report.h"
#include "platform/audio/sdl_wave_out.h"
#include "platform/message_hook.h"
#include "platform/sdl/sdl_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Returns the exit status, so that a failing step can end with "return fail(...)".
int fail(const std::string& problem)
{
    std::fprintf(stderr, "velotune: %s\n", problem.c_str());
    return 1;
}

void messageLoop(Application& app)
{
    platform::Services& host = platform::services();
    platform::Message message;
    while (host.waitMessage(message)) {
        if (!platform::hookConsumes(message))
            host.dispatchMessage(message);
        // Runs after a consumed message too. What one message changed becomes an undo step here;
        // while the stylus is held it stays pending, so a whole stroke ends as one step.
        app.document.settleChanges();
    }
}

// Steps 2 to 6 on the installed platform; session: the script's, or null.
int compose(const char* song, Session* session)
{
    setRunState(Starting);
    Folders folders;
    std::string problem;
    if (!findUserFolders(folders, problem))
        return fail(problem);
    SingleInstance instance;
    std::string note;
    switch (instance.start(song != nullptr, note)) {
    case SingleInstance::Start::Forwarded:
        transcript().say("the running composer came forward");
        return 0;
    case SingleInstance::Start::Alone:
        std::fprintf(stderr, "velotune: %s; this one runs on its own\n", note.c_str());
        break;
    case SingleInstance::Start::First:
    case SingleInstance::Start::TookOver:
        break;
    }
    // Large (its path buffers and the song): kept off the stack.
    auto app = std::make_unique<Application>(folders, instance);
    if (!app->initialise(song, problem))
        return fail(problem);
    if (session) {
        // Refers to the local pointer, so it may only be called until app.reset() below.
        session->midiReceived = [&app] { return app->midiReceived(); };
        session->start(instance);
    }
    if (!app->openWindow())
        return fail(std::string("no window could be opened: ") +
                    (session ? "the headless window refused" : platform::SdlServices::lastError()));
    instance.startListening();
    setRunState(Running);
    messageLoop(*app);
    app->stopPlayback();
    // The result is kept because the application must be gone before the instance is released: it
    // was built on that instance, and a second start with a song waits for this one to finish.
    const bool saved = app->close(problem);
    app.reset();
    instance.release();
    return saved ? 0 : fail(problem);
}

} // namespace

int runComposer(const char* song, int scale)
{
    // A variable that is set but empty counts as no session.
    if (const char* script = std::getenv("VELOTUNE_SESSION"); script && *script) {
        // Large (its platform's window): kept off the stack.
        auto session = std::make_unique<Session>();
        std::string problem;
        if (!session->load(script, problem))
            return fail(problem);
        platform::install(session->services());
        platform::installWaveOut(session->output());
        return compose(song, session.get());
    }
    if (const char* on = std::getenv("VELOTUNE_TRANSCRIPT"); on && std::strcmp(on, "1") == 0)
        transcript().on = true;
    platform::SdlServices host(scale);
    if (!host.open())
        return fail(std::string("the desktop could not be reached: ") + platform::SdlServices::lastError());
    platform::install(host);
    // Declared after host, so it is destroyed before it.
    platform::SdlWaveOut output;
    platform::installWaveOut(output);
    return compose(song, nullptr);
}

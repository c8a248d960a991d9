#include "app/composer/composer.h"

#include "app/composer/application.h"
#include "app/composer/folders.h"
#include "app/composer/session.h"
#include "app/composer/single_instance.h"
#include "app/composer/transcript.h"
#include "core/error_report.h"
#include "platform/audio/headless_wave_out.h"
#include "platform/audio/sdl_wave_out.h"
#include "platform/headless/headless_services.h"
#include "platform/message_hook.h"
#include "platform/sdl/sdl_services.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The headless platform of a scripted session: every box and file dialog goes on record.
class SessionServices final : public platform::HeadlessServices {
public:
    platform::Answer messageBox(const char* text, const char* caption, platform::Buttons buttons) override
    {
        const platform::Answer answer = HeadlessServices::messageBox(text, caption, buttons);
        transcript().say("box %s: %s -> %s", caption ? caption : "", text ? text : "", name(answer));
        return answer;
    }
    bool fileDialog(platform::FileRequest& request) override
    {
        const std::string proposed = request.path;
        const bool chosen = HeadlessServices::fileDialog(request);
        transcript().say("file dialog %s -> %s", proposed.c_str(), chosen ? request.path.c_str() : "(cancelled)");
        return chosen;
    }

private:
    static const char* name(platform::Answer answer)
    {
        switch (answer) {
        case platform::Answer::Yes: return "yes";
        case platform::Answer::No: return "no";
        case platform::Answer::Cancel: return "cancel";
        case platform::Answer::Ok: return "ok";
        }
        return "?";
    }
};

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
        app.document.settleChanges();
    }
}

// Steps 2 to 6 on the installed platform; session: the script's, or null.
int compose(const char* song, const Session* session, platform::HeadlessServices* headless,
            platform::HeadlessWaveOut* headlessOutput)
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
    if (session)
        session->start(*headless, *headlessOutput, instance);
    if (!app->openWindow())
        return fail(std::string("no window could be opened: ") +
                    (headless ? "the headless window refused" : platform::SdlServices::lastError()));
    instance.startListening();
    setRunState(Running);
    messageLoop(*app);
    app->stopPlayback();
    const bool saved = app->close(problem);
    app.reset();
    instance.release();
    return saved ? 0 : fail(problem);
}

} // namespace

int runComposer(const char* song, int scale)
{
    if (const char* script = std::getenv("VELOTUNE_SESSION"); script && *script) {
        transcript().on = true;
        Session session;
        std::string problem;
        if (!session.load(script, problem))
            return fail(problem);
        SessionServices host;
        platform::install(host);
        platform::HeadlessWaveOut output;
        platform::installWaveOut(output);
        return compose(song, &session, &host, &output);
    }
    if (const char* on = std::getenv("VELOTUNE_TRANSCRIPT"); on && std::strcmp(on, "1") == 0)
        transcript().on = true;
    platform::SdlServices host(scale);
    if (!host.open())
        return fail(std::string("the desktop could not be reached: ") + platform::SdlServices::lastError());
    platform::install(host);
    platform::SdlWaveOut output;
    platform::installWaveOut(output);
    return compose(song, nullptr, nullptr, nullptr);
}

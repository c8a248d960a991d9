// A file dropped on the desktop window, with SDL's window-less video driver ("dummy"): SDL's
// drop event, as SDL_PushEvent puts it in the queue, reaches the window's procedure as
// DropFile with the path, at the pointer in logical pixels; dropped text is no file.
#include "platform/sdl/sdl_services.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace msg = platform::msg;

namespace {

struct Drop {
    std::string path;
    std::uint32_t x;
    std::uint32_t y;
};
std::vector<Drop> drops;

std::intptr_t recordingWindow(const platform::Event& event)
{
    if (event.kind == platform::Event::Kind::DropFile) {
        drops.push_back({event.path, static_cast<std::uint32_t>(event.x), static_cast<std::uint32_t>(event.y)});
        return 0;
    }
    return platform::services().window().defaultProc(event);
}

void pushDrop(std::uint32_t type, const char* text, SDL_Window* window)
{
    SDL_Event event{};
    event.type = type;
    // SDL's drop text is the receiver's to free.
    event.drop.file = SDL_strdup(text);
    event.drop.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&event), 1);
}

} // namespace

TEST(SdlDrop, ADroppedFileReachesTheWindowWithItsPathAtThePointer)
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    {
        platform::SdlServices host{2};
        ASSERT_TRUE(host.open()) << platform::SdlServices::lastError();
        platform::install(host);
        ASSERT_TRUE(host.window().create("Velotune", recordingWindow)) << platform::SdlServices::lastError();
        auto& window = static_cast<platform::SdlWindow&>(host.window());
        // The window at the desktop's origin, so that the desktop's pointer and the window's
        // agree (the dummy driver knows no other); screen pixels (101, 61) at scale 2 are the
        // logical pixel (50, 30).
        SDL_SetWindowPosition(window.nativeWindow(), 0, 0);
        SDL_WarpMouseInWindow(window.nativeWindow(), 101, 61);
        pushDrop(SDL_DROPTEXT, "some text", window.nativeWindow());
        pushDrop(SDL_DROPFILE, "/home/u/Music/Snare 2.wav", window.nativeWindow());
        host.postMessage({msg::User, 1, 0});
        drops.clear();
        for (platform::Message m; host.waitMessage(m) && !(m.id == msg::User && m.wParam == 1);)
            host.dispatchMessage(m);
        ASSERT_EQ(drops.size(), 1u);
        EXPECT_EQ(drops[0].path, "/home/u/Music/Snare 2.wav");
        EXPECT_EQ(drops[0].x, 50u);
        EXPECT_EQ(drops[0].y, 30u);
        host.window().destroy();
    }
    unsetenv("SDL_VIDEODRIVER");
}

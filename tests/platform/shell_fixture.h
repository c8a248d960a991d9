#pragma once
// The shell's tests: a headless window whose procedure records every message it receives (and
// paints its area grey), with the program's message loop and the user's actions of the
// headless host.
#include "platform/draw/device_context.h"
#include "platform/shell/menu_bar.h"
#include "platform/shell/menu_layout.h"
#include "platform/shell/shell.h"
#include "platform/window.h"
#include "tests/support/headless_test.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace shelltest {

inline std::vector<platform::Event> received;
// What a test wants done with each event as it arrives (after it is recorded); true when it
// answered it (the default procedure then does nothing with it).
inline std::function<bool(const platform::Event&)> onMessage;

inline std::intptr_t recordingProc(const platform::Event& event)
{
    received.push_back(event);
    if (onMessage && onMessage(received.back()))
        return 0;
    platform::Window& window = platform::services().window();
    if (event.kind == platform::Event::Kind::Paint) {
        if (platform::DeviceContext* dc = window.beginPaint()) {
            dc->fillRect(window.clientRect(), platform::Brush::solid(platform::rgb(100, 100, 100)));
            window.endPaint(dc);
        }
        return 0;
    }
    return window.defaultProc(event);
}

} // namespace shelltest

class ShellTest : public HeadlessTest {
protected:
    void SetUp() override
    {
        HeadlessTest::SetUp();
        shelltest::received.clear();
        shelltest::onMessage = nullptr;
        ASSERT_TRUE(host.window().create("Velotune", shelltest::recordingProc));
        host.settle();
        shelltest::received.clear();
    }
    void TearDown() override
    {
        host.screen.destroy();
        shelltest::onMessage = nullptr;
    }

    // How many events of this kind the program received.
    static int count(platform::Event::Kind kind)
    {
        return static_cast<int>(std::count_if(shelltest::received.begin(), shelltest::received.end(),
                                              [kind](const platform::Event& e) { return e.kind == kind; }));
    }
    static int stylusMessages()
    {
        using Kind = platform::Event::Kind;
        return count(Kind::StylusMove) + count(Kind::StylusDown) + count(Kind::StylusUp);
    }
    // The commands the program received, in order.
    static std::vector<std::uintptr_t> commands()
    {
        std::vector<std::uintptr_t> ids;
        for (const platform::Event& e : shelltest::received)
            if (e.kind == platform::Event::Kind::Command)
                ids.push_back(e.command);
        return ids;
    }

    // The menu bar of the program: File (New > {Empty, Drums}, Open..., a separator, Save),
    // Tools (Liveact) and Help (About): three, so that moving left and moving right from the
    // middle one end in different places.
    void addMenuBar()
    {
        platform::MenuBar& bar = shell().menuBar();
        ASSERT_TRUE(bar.create());
        platform::Menu& file = bar.addButton(40022, "File");
        platform::Menu& fresh = file.appendSubmenu("New");
        fresh.append(40018, "Empty");
        fresh.append(40200, "Drums");
        file.append(40012, "Open...");
        file.appendSeparator();
        file.append(40019, "Save");
        bar.addButton(40014, "Tools").append(40029, "Liveact");
        bar.addButton(40040, "Help").append(40041, "About");
        host.settle();
        shelltest::received.clear();
    }
    // The middle of a menu bar button, and of an item of its menu when it is open.
    platform::Point buttonCentre(std::size_t button)
    {
        return centre(shell().menuBar().buttonRect(button));
    }
    platform::Point itemCentre(std::size_t button, int item)
    {
        platform::MenuBar& bar = shell().menuBar();
        return centre(platform::menulayout::itemRect(bar.menuAt(button), bar.dropDownRect(button), item));
    }
    static platform::Point centre(const platform::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
    void tap(platform::Point at) { host.screen.tap(at.x, at.y); }

    platform::Shell& shell() { return host.window().shell(); }
    platform::Colour pixel(platform::Point at) const { return host.screen.surface().pixel(at.x, at.y); }
};

#pragma once
// A control of a dialog (dialog.h): a label, a push button, a check box, a drop-down list, a
// track bar, an icon, an edit field or a list. It draws itself in its rectangle, takes the
// stylus pressed on it (and the moves and the release that follow, wherever they are) and,
// while it has the keyboard, the keys; what the dialog's owner must hear it tells as a notice
// through its host.
#include "platform/draw/draw_types.h"
#include "platform/messages.h"

#include <cstdint>
#include <string>

namespace platform {

class DeviceContext;
class Shell;

enum class ControlKind { Label, RightLabel, PushButton, CheckBox, DropDownList, TrackBar, Icon, EditField, List };

enum class Notice {
    Clicked,          // a push button pressed, a check box toggled
    SelectionChanged, // a drop-down list's or a list's selection
    TrackEnd,         // a track bar let go: a drag ended, a page step or a key was done
    Activated,        // a list's row opened: tapped again, or Return
};

// What a control may ask of the dialog that holds it.
class ControlHost {
public:
    virtual void notify(std::int32_t id, Notice notice) = 0;
    virtual void redraw(const Rect& area) = 0;
    virtual Shell& shell() = 0;
    // The area a pop-up of the control (a drop-down list's list) must stay inside.
    virtual Rect popupArea() const = 0;

protected:
    ~ControlHost() = default;
};

class DialogControl {
public:
    DialogControl(ControlKind kind, std::int32_t id) : kindOf(kind), identity(id) {}
    DialogControl(const DialogControl&) = delete;
    DialogControl& operator=(const DialogControl&) = delete;
    virtual ~DialogControl() = default;

    ControlKind kind() const { return kindOf; }
    std::int32_t id() const { return identity; }
    const Rect& rect() const { return area; }
    virtual void setRect(const Rect& rect) { area = rect; }
    // The dialog that holds it, from when it is added.
    void attach(ControlHost& dialog) { host = &dialog; }

    virtual bool focusable() const { return false; }
    virtual void draw(DeviceContext& dc, bool focused) const = 0;
    virtual void stylus(const Message&) {}
    // A key while it has the keyboard; false when it has no use for it (the dialog's then).
    virtual bool key(std::uint32_t, std::intptr_t) { return false; }
    virtual void typed(std::uint32_t) {}
    virtual void wheel(int) {}
    // Typed text must come while it has the keyboard.
    virtual bool wantsText() const { return false; }
    // It got or lost the keyboard.
    virtual void focusChanged(bool) {}

protected:
    void refresh() const
    {
        if (host)
            host->redraw(area);
    }
    void tell(Notice notice) const
    {
        if (host)
            host->notify(identity, notice);
    }

    ControlHost* host = nullptr;
    Rect area;

private:
    ControlKind kindOf;
    std::int32_t identity;
};

} // namespace platform

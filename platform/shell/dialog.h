#pragma once
// A small dialog kit in the handheld's look. A dialog has a caption bar (with the handheld's
// "ok" done button when asked for) over a white client area holding controls: labels, push
// buttons, check boxes, drop-down lists, track bars, icons, edit fields and lists
// (platform/shell/controls). It is built from a template whose rectangles are in dialog units
// (dialog_units.h) of the dialog font, or its subclass places controls itself (layoutControls).
// Full-screen dialogs cover the whole window; the others are centred over the program's area.
//
// run() shows it and waits (the modal loop of modal_loop.h: timers and sound go on) until it
// ends. A tap gives the keyboard to the control under it; Tab and Shift+Tab move the keyboard
// through the controls; Return presses the push button that has the keyboard, else the
// default button (id 1, or the done button); Escape (and the window closing) ends it with 2.
// Every notice of a control goes to onNotice; by default a click on id 1 or 2 ends the dialog
// with that id. The controls keep their state after run() returns, for the owner to read.
#include "platform/shell/controls/check_box.h"
#include "platform/shell/controls/drop_down_list.h"
#include "platform/shell/controls/edit_field_control.h"
#include "platform/shell/controls/icon_control.h"
#include "platform/shell/controls/label.h"
#include "platform/shell/controls/list_box.h"
#include "platform/shell/controls/push_button.h"
#include "platform/shell/controls/track_bar.h"
#include "platform/shell/dialog_units.h"
#include "platform/shell/overlay.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class Shell;
class Window;

// One control of a template: its rectangle in dialog units from the client area's corner.
struct ControlTemplate {
    std::int32_t id;
    ControlKind kind;
    const char* text;
    Rect units;
};

enum class DialogPlacement { FullScreen, Centred };

struct DialogTemplate {
    std::string caption;
    // The client area below the caption bar, in dialog units (a full-screen dialog takes the
    // window's size instead).
    std::int32_t w = 0;
    std::int32_t h = 0;
    DialogPlacement placement = DialogPlacement::Centred;
    // The caption bar's "ok" button, a push button with id 1.
    bool doneButton = false;
    std::vector<ControlTemplate> controls;
};

class Dialog : public Overlay, private ControlHost {
public:
    // Commands of the handheld's dialogs.
    static constexpr std::int32_t Ok = 1;
    static constexpr std::int32_t Cancel = 2;

    Dialog(Window& window, const DialogTemplate& layout);
    virtual ~Dialog() = default;

    // Shows the dialog and waits until it ends; returns what it ended with (0 without a
    // window).
    int run();
    void end(int result);
    int result() const { return ended; }

    // The controls by id, typed; null when there is none of that kind.
    Label* label(std::int32_t id);
    PushButton* button(std::int32_t id);
    CheckBox* checkBox(std::int32_t id);
    DropDownList* dropDownList(std::int32_t id);
    TrackBar* trackBar(std::int32_t id);
    IconControl* icon(std::int32_t id);
    EditFieldControl* editField(std::int32_t id);
    ListBox* list(std::int32_t id);
    DialogControl* control(std::int32_t id);
    // Gives the keyboard to the control (when it takes it).
    void setFocus(std::int32_t id);
    DialogControl* focus() const { return focused; }

    // Where it is: the whole dialog, and the client area below the caption bar.
    const Rect& rect() const { return frame; }
    Rect clientArea() const;
    const DialogUnits& units() const { return dialogUnits; }

    Region area() const override { return Region(frame); }
    void draw(DeviceContext& dc) override;
    void layout(const Rect& client) override;
    void input(const Message& message) override;
    void cancel() override { end(Cancel); }
    bool wantsText() const override { return focused && focused->wantsText(); }

protected:
    // Called once the controls are in place, before the dialog shows.
    virtual void onInit() {}
    virtual void onNotice(std::int32_t id, Notice notice);
    // A key no control wanted, before the dialog's own keys; true when it was used.
    virtual bool onKey(std::uint32_t, std::intptr_t) { return false; }
    // Places controls that are not in the template, for the client area given.
    virtual void layoutControls(const Rect&) {}

    // Adds a control (placed by layoutControls); returns it.
    template <class C>
    C& add(std::unique_ptr<C> made)
    {
        C& c = *made;
        adopt(std::move(made));
        return c;
    }
    Shell& shell() override { return home; }
    void redraw(const Rect& area) override;

private:
    void adopt(std::unique_ptr<DialogControl> control);
    void notify(std::int32_t id, Notice notice) override;
    Rect popupArea() const override;
    DialogControl* controlAt(Point at) const;
    void giveFocus(DialogControl* control);
    void moveFocus(int step);
    void pressDefault();
    void keyDown(std::uint32_t code, std::intptr_t lParam);

    Shell& home;
    DialogTemplate form;
    DialogUnits dialogUnits;
    std::vector<std::unique_ptr<DialogControl>> controls;
    std::vector<Rect> unitRects;
    PushButton* done = nullptr;
    DialogControl* focused = nullptr;
    DialogControl* pressed = nullptr;
    Rect frame;
    int ended = 0;
    bool initialised = false;
};

} // namespace platform

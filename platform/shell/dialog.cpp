/*
 * Builds controls from a template, places them in pixels and runs them modally until end stores a
 * result. Input goes to one of three targets: the control under a press keeps the stylus until
 * release, the focused control gets keys and text, and the wheel goes to the control beneath it.
 * Notices pass through notify to onNotice, which closes the dialog for Ok and Cancel. The
 * controls' order serves as tab order and drawing order.
 */
#include "platform/shell/dialog.h"

#include "platform/draw/surface_window.h"

#include "platform/shell/look.h"
#include "platform/shell/modal_loop.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

#include <algorithm>
#include <utility>

namespace platform {
namespace {

std::unique_ptr<DialogControl> make(const ControlTemplate& t)
{
    switch (t.kind) {
    case ControlKind::Label:
    case ControlKind::RightLabel: return std::make_unique<Label>(t.kind, t.id, t.text);
    // The template's Ok button is the default one, which pressDefault looks for.
    case ControlKind::PushButton: return std::make_unique<PushButton>(t.id, t.text, t.id == Dialog::Ok);
    case ControlKind::CheckBox: return std::make_unique<CheckBox>(t.id, t.text);
    case ControlKind::DropDownList: return std::make_unique<DropDownList>(t.id);
    case ControlKind::TrackBar: return std::make_unique<TrackBar>(t.id);
    case ControlKind::Icon: return std::make_unique<IconControl>(t.id);
    case ControlKind::EditField: {
        auto field = std::make_unique<EditFieldControl>(t.id);
        field->setText(t.text);
        return field;
    }
    case ControlKind::List: return std::make_unique<ListBox>(t.id);
    }
    return nullptr;
}

template <class C>
C* typed(DialogControl* c, ControlKind kind)
{
    // The kind is checked before the cast, so asking for a control as the wrong type gives null,
    // just like an unknown id.
    return c && c->kind() == kind ? static_cast<C*>(c) : nullptr;
}

} // namespace

Dialog::Dialog(Window& window, const DialogTemplate& layout) : home(window.shell()), form(layout)
{
    for (const ControlTemplate& t : form.controls) {
        adopt(make(t));
        // Index i here belongs to controls[i]; layout depends on it, so template controls must
        // come first and in this order.
        unitRects.push_back(t.units);
    }
    // Added after the template's controls and without a unit rectangle, because layout places it
    // in the caption. It is not marked default; pressDefault falls back to it.
    if (form.doneButton)
        done = &add(std::make_unique<PushButton>(Ok, "ok", false));
}

void Dialog::adopt(std::unique_ptr<DialogControl> control)
{
    control->attach(*this);
    controls.push_back(std::move(control));
}

int Dialog::run()
{
    if (!home.window().exists())
        return 0;
    // Clears the result of an earlier run, since the same dialog can be run again.
    ended = 0;
    // Comes before onInit, so the controls already have their rectangles there.
    layout(home.clientRect());
    if (!initialised) {
        initialised = true;
        onInit();
    }
    // Runs after onInit, so a focus chosen there, or left from an earlier run, is kept.
    if (!focused)
        moveFocus(+1);
    runModal(home, *this);
    return ended;
}

void Dialog::end(int result)
{
    // Stored before finish, as run returns this value once the modal loop is over.
    ended = result;
    finish();
}

// Undoes what layout adds around the contents: the caption and, when centred, a one-pixel border
// on each side.
Rect Dialog::clientArea() const
{
    const std::int32_t border = form.placement == DialogPlacement::Centred ? 1 : 0;
    return {frame.x + border, frame.y + border + look::captionHeight, frame.w - 2 * border,
            frame.h - 2 * border - look::captionHeight};
}

void Dialog::layout(const Rect& client)
{
    dialogUnits = DialogUnits::of(look::font());
    if (form.placement == DialogPlacement::FullScreen) {
        frame = client;
    } else {
        const Rect within = home.programArea();
        // The template's size is that of the contents, so contents of 200 by 100 pixels need a
        // frame 202 wide and 102 plus the caption high.
        const std::int32_t w = dialogUnits.pixelsX(form.w) + 2;
        const std::int32_t h = dialogUnits.pixelsY(form.h) + look::captionHeight + 2;
        // A dialog larger than the program area starts at its top-left corner instead of at a
        // negative offset.
        frame = {within.x + std::max(0, (within.w - w) / 2), within.y + std::max(0, (within.h - h) / 2), w, h};
    }
    const Rect inside = clientArea();
    for (std::size_t i = 0; i < unitRects.size(); ++i) {
        const Rect r = dialogUnits.pixels(unitRects[i]);
        controls[i]->setRect({inside.x + r.x, inside.y + r.y, r.w, r.h});
    }
    if (done) {
        const std::int32_t border = form.placement == DialogPlacement::Centred ? 1 : 0;
        const std::int32_t w = look::font().textWidth("ok") + 16;
        // Sits 3 pixels below the caption's top and leaves 4 beneath, as its height is the
        // caption's less 7.
        done->setRect({frame.right() - border - 4 - w, frame.y + border + 3, w, look::captionHeight - 7});
    }
    // Last, so positions set there are not overwritten by the template's.
    layoutControls(inside);
}

void Dialog::draw(DeviceContext& dc)
{
    if (form.placement == DialogPlacement::Centred)
        look::frame(dc, frame, look::ink, look::paper);
    else
        dc.fillRect(frame, Brush::solid(look::paper));
    const Rect inside = clientArea();
    // Drawn before the controls because the done button lies on top of it.
    look::captionBar(dc, {inside.x, inside.y - look::captionHeight, inside.w, look::captionHeight}, form.caption.c_str());
    for (const auto& c : controls)
        c->draw(dc, c.get() == focused);
}

// Clipped to the frame, so a control reaching beyond the dialog does not redraw what is outside.
void Dialog::redraw(const Rect& area) { home.redraw(intersection(area, frame)); }

Rect Dialog::popupArea() const
{
    return form.placement == DialogPlacement::FullScreen ? home.clientRect() : home.programArea();
}

DialogControl* Dialog::control(std::int32_t id)
{
    for (const auto& c : controls)
        if (c->id() == id)
            return c.get();
    return nullptr;
}

Label* Dialog::label(std::int32_t id)
{
    DialogControl* c = control(id);
    // Label and RightLabel are the same class, so both kinds are accepted.
    return c && c->kind() == ControlKind::RightLabel ? static_cast<Label*>(c) : typed<Label>(c, ControlKind::Label);
}
PushButton* Dialog::button(std::int32_t id) { return typed<PushButton>(control(id), ControlKind::PushButton); }
CheckBox* Dialog::checkBox(std::int32_t id) { return typed<CheckBox>(control(id), ControlKind::CheckBox); }
DropDownList* Dialog::dropDownList(std::int32_t id)
{
    return typed<DropDownList>(control(id), ControlKind::DropDownList);
}
TrackBar* Dialog::trackBar(std::int32_t id) { return typed<TrackBar>(control(id), ControlKind::TrackBar); }
IconControl* Dialog::icon(std::int32_t id) { return typed<IconControl>(control(id), ControlKind::Icon); }
EditFieldControl* Dialog::editField(std::int32_t id)
{
    return typed<EditFieldControl>(control(id), ControlKind::EditField);
}
ListBox* Dialog::list(std::int32_t id) { return typed<ListBox>(control(id), ControlKind::List); }

void Dialog::setFocus(std::int32_t id) { giveFocus(control(id)); }

void Dialog::giveFocus(DialogControl* c)
{
    // A tap on empty space or on a control that takes no focus leaves the keyboard where it was.
    if (!c || !c->focusable() || c == focused)
        return;
    DialogControl* before = std::exchange(focused, c);
    if (before) {
        before->focusChanged(false);
        redraw(before->rect());
    }
    c->focusChanged(true);
    redraw(c->rect());
    // Called once focused names the new control, whose wish for text input may differ from the old
    // one's.
    home.updateTextInput();
}

void Dialog::moveFocus(int step)
{
    const auto n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[static_cast<std::size_t>(i)].get() == focused)
            at = i;
    for (int tries = 0; tries < n; ++tries) {
        // Adding n keeps the remainder from going negative: from 0 of 5, a step of -1 gives 4.
        // With no focus yet, the search starts at the first or last control according to
        // direction.
        at = at < 0 ? (step > 0 ? 0 : n - 1) : (at + step + n) % n;
        DialogControl* c = controls[static_cast<std::size_t>(at)].get();
        if (c->focusable()) {
            giveFocus(c);
            return;
        }
    }
}

DialogControl* Dialog::controlAt(Point at) const
{
    // Searches backwards, so where rectangles overlap the control drawn last, and thus on top, is
    // found.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)
        if ((*it)->rect().contains(at.x, at.y))
            return it->get();
    return nullptr;
}

void Dialog::notify(std::int32_t id, Notice notice) { onNotice(id, notice); }

void Dialog::onNotice(std::int32_t id, Notice notice)
{
    if (notice == Notice::Clicked && (id == Ok || id == Cancel))
        end(id);
}

void Dialog::pressDefault()
{
    for (const auto& c : controls) {
        if (c->kind() == ControlKind::PushButton && static_cast<PushButton&>(*c).isDefault()) {
            notify(c->id(), Notice::Clicked);
            return;
        }
    }
    if (done)
        notify(Ok, Notice::Clicked);
}

void Dialog::keyDown(std::uint32_t code, std::intptr_t lParam)
{
    // Tab is taken before the focused control sees it. After that the control has first claim on a
    // key, then onKey, and only then do Return and Escape get their dialog meaning.
    if (code == key::Tab) {
        moveFocus((lParam & keyflag::Shift) ? -1 : +1);
        return;
    }
    if (focused && focused->key(code, lParam))
        return;
    if (onKey(code, lParam))
        return;
    if (code == key::Return) {
        // A focused button wins over the default one, so Return on Cancel cancels.
        if (focused && focused->kind() == ControlKind::PushButton)
            notify(focused->id(), Notice::Clicked);
        else
            pressDefault();
    } else if (code == key::Escape) {
        // Sent whether or not the dialog has a control with this id, so Escape works without a
        // Cancel button.
        notify(Cancel, Notice::Clicked);
    }
}

void Dialog::input(const Message& m)
{
    switch (m.id) {
    case msg::LeftButtonDown: {
        pressed = controlAt(stylusPoint(m.lParam));
        // Focus moves before the control handles the press, so an edit field already has the
        // keyboard when it places the caret.
        giveFocus(pressed);
        if (pressed)
            pressed->stylus(m);
        break;
    }
    case msg::MouseMove:
        // Sent even when the stylus has left the control, which lets buttons lift and thumbs
        // follow.
        if (pressed)
            pressed->stylus(m);
        break;
    case msg::LeftButtonUp:
        if (pressed) {
            // Cleared first, because the release may tell a notice, and its handler should find no
            // press in progress.
            DialogControl* releasing = std::exchange(pressed, nullptr);
            releasing->stylus(m);
        }
        break;
    case msg::KeyDown: keyDown(static_cast<std::uint32_t>(m.wParam), m.lParam); break;
    case msg::TextInput:
        if (focused)
            focused->typed(static_cast<std::uint32_t>(m.wParam));
        break;
    case msg::MouseWheel: {
        const Point at = stylusPoint(m.lParam);
        if (DialogControl* c = controlAt(at))
            c->wheel(static_cast<int>(static_cast<std::intptr_t>(m.wParam)));
        break;
    }
    default: break;
    }
}

} // namespace platform

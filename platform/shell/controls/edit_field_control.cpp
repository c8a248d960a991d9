/*
 * Adapts an EditField to the dialog: stylus, key and text messages all go through pass, which
 * needs the host's shell and drops them while there is no host.
 */
#include "platform/shell/controls/edit_field_control.h"

#include "platform/window.h"

namespace platform {

void EditFieldControl::setText(const char* text)
{
    field.setText(text ? text : "");
    refresh();
}

void EditFieldControl::setRect(const Rect& rect)
{
    DialogControl::setRect(rect);
    // The field draws itself from its own rectangle, so both must change together.
    field.setRect(rect);
}

void EditFieldControl::draw(DeviceContext& dc, bool) const { field.draw(dc); }

void EditFieldControl::pass(const Message& message)
{
    if (!host)
        return;
    field.input(message, host->shell());
    refresh();
}

void EditFieldControl::stylus(const Message& message) { pass(message); }

bool EditFieldControl::key(std::uint32_t code, std::intptr_t lParam)
{
    // Declined keys go on to the dialog; all others count as used.
    if (code == key::Return || code == key::Escape || code == key::Tab)
        return false;
    pass({msg::KeyDown, code, lParam});
    return true;
}

void EditFieldControl::typed(std::uint32_t character) { pass({msg::TextInput, character, 0}); }

} // namespace platform

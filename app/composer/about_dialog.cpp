/*
 * Builds the About box from a template made on the spot and runs it until a click ends it.
 * showAboutDialog owns the strings and the template, AboutDialog owns the icon's pixels, and both
 * stay alive until run has returned. The text comes from aboutText and is also written to the
 * transcript.
 */
#include "app/composer/about_dialog.h"

#include "app/session/transcript.h"
#include "app/version.h"
#include "platform/draw/surface.h"
#include "platform/shell/dialog.h"
#include "platform/shell/look.h"

namespace {

constexpr std::int32_t iconId = 110;
constexpr std::int32_t textId = 1000;

class AboutDialog final : public platform::Dialog {
public:
    AboutDialog(platform::Window& window, const platform::DialogTemplate& form, const char* iconPath)
        : Dialog(window, form)
    {
        // Without a readable PNG the icon control is simply given no image.
        if (image.readPng(iconPath, platform::look::paper))
            icon(iconId)->setImage(&image);
    }

protected:
    // Every command ends the dialog, not only OK and Cancel.
    void onNotice(std::int32_t id, platform::Notice notice) override
    {
        if (notice == platform::Notice::Clicked)
            end(id);
    }

private:
    // A member, because the icon control is given its address and may draw from it for as long as
    // the dialog is open.
    platform::Surface image;
};

} // namespace

std::string aboutText() { return std::string("Velotune v.") + velotune::version; }

void showAboutDialog(platform::Window* window, const char* installFolder)
{
    if (!window)
        return;
    // Named variables rather than temporaries: the template's label holds a bare pointer into
    // text.
    const std::string text = aboutText();
    const std::string iconPath = std::string(installFolder) + "/icons/velotune-32.png";
    // The 32-pixel icon at the left; the text beside it; OK centred below.
    platform::DialogTemplate form;
    form.caption = "About";
    form.w = 127;
    form.h = 65;
    form.controls = {
        {iconId, platform::ControlKind::Icon, nullptr, {8, 8, 22, 22}},
        {textId, platform::ControlKind::Label, text.c_str(), {38, 14, 84, 10}},
        {platform::Dialog::Ok, platform::ControlKind::PushButton, "OK", {39, 42, 50, 14}},
    };
    AboutDialog dialog(*window, form, iconPath.c_str());
    transcript().say("about: %s", text.c_str());
    // The number logged is what run returns once the dialog has ended.
    transcript().say("about ended with %d", dialog.run());
}

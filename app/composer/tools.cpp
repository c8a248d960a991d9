// The Tools menu: Liveact (the two tempo faders below the editors, and playback that keeps its
// place when the pattern changes), the Settings dialog and the song properties panel's host.
#include "app/composer/application.h"

#include "app/composer/command_table.h"
#include "app/composer/settings_dialog.h"
#include "app/session/transcript.h"
#include "platform/services.h"
#include "platform/shell/shell.h"
#include "platform/window.h"

void Application::switchLiveact()
{
    playlistEditor.switchView(EditorView::Song);
    settings.liveact = !settings.liveact;
    songEngine.player().setLiveact(settings.liveact);
    if (platform::Menu* tools = barMenu(platform::services().window().shell().menuBar(), MenuName::Tools))
        tools->check(static_cast<std::uint32_t>(CommandId::Liveact), settings.liveact);
    setRect(area);
    invalidate(area);
    transcript().say("liveact %s", settings.liveact ? "on" : "off");
}

void Application::showSettings()
{
    platform::Window* window = nativeWindow();
    if (!window)
        return;
    AudioFormat& format = songEngine.format();
    SoundChoices choices{format.rate, format.channels, settings.releaseWaveOut,
                         songEngine.getInterpolation() == Interpolation::Linear, settings.midiInput};
    if (!runSettingsDialog(*window, choices, player.output()))
        return;
    settings.releaseWaveOut = choices.shareDevice;
    songEngine.applyInterpolation(choices.interpolation ? Interpolation::Linear : Interpolation::None);
    player.changeFormat(choices.rate, choices.channels);
    switchMidi(choices.midiInput);
    transcript().say("sound settings: %d Hz, %s, %d ms, share %s, smooth %s", format.rate,
                     format.channels == 2 ? "stereo" : "mono", player.output().getBufferLength(),
                     settings.releaseWaveOut ? "on" : "off", choices.interpolation ? "on" : "off");
}

void Application::songShapeChosen(int steps, int beats)
{
    PatternPlayer& player = songEngine.player();
    const bool changed =
        player.getColumnCount() != static_cast<std::uint32_t>(steps) || player.getBeatsPerPattern() != beats;
    setPatternLength(steps);
    applyBeatsPerPattern(beats);
    // A new shape is a change of the song like any edit: it is saved, so the title shows it.
    if (changed)
        markModified();
    invalidate(area);
}

// The help page's words, for the composer's users. Names in quotes are what the screen shows.
#include "tools/help/help_text.h"

namespace help {

namespace {

// The order here is the order in which sections() hands them out. Each id is also a link target:
// links such as #song-view in other texts, the figures below and a link in the key list repeat it
// as plain text, which the compiler does not check, so a renamed id must be changed in all of
// them. The text is HTML in raw strings: a literal less-than sign or ampersand has to be written
// as an entity, and a closing parenthesis directly followed by a double quote would end the
// string. The paragraphs "record" and "midi" carry ids too, so no section may take those.
constexpr Section sectionList[] = {
    {"start", "Getting started",
     R"(<p>Velotune is a pattern-based sample composer. A song has 40 <em>tracks</em>, each played by
one sampled instrument (a sound file), and 40 <em>patterns</em>: grids of notes, one row per track
and up to 64 steps. The <em>playlist</em> of 256 positions says which patterns sound at each
position; several patterns may sound at once. Songs are saved as <code>.vlu</code> files,
templates as <code>.vlt</code>, and a song can be exported to a WAV, FLAC, Ogg Vorbis, Opus or
MP3 file.</p>
<p>Start the composer from the desktop's menu or with <code>velotune</code> (or
<code>velotune SONG.vlu</code>). The very first time it copies the demo song and its samples
into your songs folder and plays it; later it opens the song you had open last. The composer
plays from the moment its window opens: press <kbd>Space</kbd> to stop or start.</p>
<p>The window shows the handheld screen the program was made for, 240 &times; 320 pixels,
each shown as a square of pixels: at first as large as fits your screen, later at the size you
last used (<code>velotune --scale N</code> chooses 1 to 8; the window can be resized). Everything is done with the mouse as with a stylus: a <em>tap</em> is a click,
<em>holding</em> is keeping the button pressed for a third of a second.</p>)"},
    {"main", "The main screen",
     R"(<p>From the top down:</p>
<ul>
<li><strong>The view selector</strong> shows where you are: the song (the playlist), a
pattern, or a track's instrument, with the name of what is open. Tap a segment to the left of
the current one to go back; you go deeper by tapping the names in the editors.</li>
<li><strong>The control bar</strong> (below).</li>
<li><strong>The editor</strong> of the current view: the <a href="#song-view">song view</a>, the
<a href="#pattern-editor">pattern editor</a> or the <a href="#instrument">instrument
dialog</a>.</li>
<li>In the <a href="#liveact">Liveact</a> mode, two tempo faders.</li>
<li><strong>The menu bar</strong> at the bottom: File, Tools and Help (<a href="#menus">the
menus</a>).</li>
</ul>
<p>The title bar shows &ldquo;Velotune - NAME&rdquo;, with &ldquo;*&rdquo; after the name while
the song has changes that are not saved.</p>)"},
    {"control-bar", "The control bar",
     R"(<dl>
<dt>Draw tool (pencil) and hand tool</dt>
<dd>Choose what a tap in the editors does: the draw tool sets and clears notes, the hand tool
moves them. One of the two is always on.</dd>
<dt>Meters</dt>
<dd>The load meter shows how much of the time the sound takes to compute; the two peak meters
show the loudness of the left (upper) and right (lower) channel. A red outline round the top
row of the screen means the sound is too loud and clips: turn the volume down. Without a
sound card &ldquo;No sound&rdquo; stands there; everything else works.</dd>
<dt>Play</dt>
<dd>Starts and stops the song (as <kbd>Space</kbd> does).</dd>
<dt>Volume</dt>
<dd>The bar shows the master volume. Tap it: a slider opens below it; drag it (up is loud),
then tap anywhere else to close it.</dd>
<dt>Tempo</dt>
<dd>The number is the tempo in beats per minute. Tap it: a slider opens with arrows that step
one beat per minute; the tempo goes from 1 to 300, in whole beats per minute. Double-click it, or
click it with the right mouse button, to type an exact tempo, decimals allowed
(<code>97.5</code>): <kbd>Return</kbd> sets it (kept to 1 ... 300), <kbd>Escape</kbd> keeps the
old one.</dd>
</dl>)"},
    {"song-view", "The song view (playlist)",
     R"(<p>Each row is a pattern (&ldquo;patt 1&rdquo; to &ldquo;patt 40&rdquo;, or the name you
gave it), each column a position of the song. A filled cell makes the pattern of its row play at
the position of its column. The columns are shaded in groups of four positions.</p>
<ul>
<li><strong>Draw tool</strong>: tap an empty cell to fill it, a filled one to clear it; drag
along a row to fill (or clear) every cell you pass.</li>
<li><strong>Hand tool</strong>: press a filled cell and drag it along its row to move it.</li>
<li><strong>The ruler</strong> (the top row): tap or drag along it to move playback to that
position. Hold it for the loop menu: &ldquo;Loop&rdquo; repeats that position,
&ldquo;Begin Loop&rdquo; and &ldquo;End Loop&rdquo; set where the song jumps back from and to,
&ldquo;Default&rdquo; loops the whole song again. Brackets on the ruler show the loop.</li>
<li><strong>A pattern's name</strong>: tap it to open the pattern in the
<a href="#pattern-editor">pattern editor</a>; hold it to rename the pattern (type the name,
<kbd>Return</kbd> keeps it, <kbd>Escape</kbd> leaves the old one).</li>
<li>The arrows at the left scroll the rows by four; the scroll bar at the bottom, and the arrow
keys, scroll the grid.</li>
</ul>)"},
    {"pattern-editor", "The pattern editor",
     R"(<p>Each row is a track (its name, or its sample's), each column a step of the pattern. The
draw tool sets a note in a cell or clears it: a new note takes the pitch, volume and length of
the note you last entered or changed (at first the track's sample at full volume, at its own
pitch, for its whole length); the hand tool moves a note along its row. Tap a track's name to open
its <a href="#instrument">instrument dialog</a>; hold it to rename the track. Tap
&ldquo;Song&rdquo; in the view selector to go back to the playlist.</p>
<p>Click a track's name with the right mouse button for its menu:</p>
<dl>
<dt>Rename</dt><dd>type a new name for the track;</dd>
<dt>Mute</dt><dd>silences the track (a check mark when it is muted);</dd>
<dt>Solo</dt><dd>when any track is soloed only the soloed tracks sound (a muted one stays
silent);</dd>
<dt>Pan</dt><dd>the track's place between the left and the right speaker: Left, Half left,
Centre, Half right, Right (the instrument dialog's slider sets any place between). A mono output
ignores it.</dd>
</dl>
<p>A muted track's name has a red mark at its left, a soloed track's a yellow one, and the name
of every track that does not sound is grey. Mute, solo and pan are saved with the song; exported
stems hold every track, each with its pan, whether it is muted or not.</p>
<p>Below the grid the note panel shows the note in the cursor cell (the last one you touched)
and changes it at once:</p>
<dl>
<dt>Note</dt><dd>the piano keys choose the semitone;</dd>
<dt>Octave</dt><dd>the numbers 1 to 8 choose the octave (C in octave 5 is the sample's own
pitch);</dd>
<dt>Volume</dt><dd>the slider sets the note's volume in percent;</dd>
<dt>Lenght</dt><dd>the slider sets how many steps the note sounds (0: the whole sample).</dd>
</dl>
<p>The grid shows what each note is: a note below 100 % volume fills that part of its cell's
height, from the bottom, and a note off the sample's own pitch has a dark corner, top right
when it is higher, bottom right when lower.</p>)"},
    {"selection", "Selecting, copying and pasting",
     R"(<p>In the pattern editor and in the song view, hold <kbd>Shift</kbd> and drag over the
grid to select the cells between where you press and where you let go; a blue frame shows them.
Edit &gt; Select All (<kbd>Ctrl+A</kbd>) selects the whole pattern, or the whole playlist.
A tap without <kbd>Shift</kbd>, or <kbd>Escape</kbd>, clears the selection.</p>
<ul>
<li><strong>Copy</strong> (<kbd>Ctrl+C</kbd>) puts the selected cells on the desktop's
clipboard, as text (the form <code>velotune info --json</code> writes notes and playlist cells
in), so that another composer can paste them and you can read them;
<strong>Cut</strong> (<kbd>Ctrl+X</kbd>) copies them and empties them, <strong>Delete</strong>
empties them.</li>
<li><strong>Paste</strong> (<kbd>Ctrl+V</kbd>) puts the clipboard's cells with their top-left
cell at the cursor cell (the cell you last tapped with the pen); cells that would fall beyond
the grid are left out. The pasted cells are selected, and the cursor moves on past them.</li>
<li><strong>Duplicate Pattern</strong> (<kbd>Ctrl+D</kbd>) copies the pattern in view (in the
song view the selected row's) into the first pattern with no notes and no name, named after it
with &ldquo;copy&rdquo;; in the pattern editor the copy opens. When every pattern is taken a
box says so.</li>
<li><strong>Transpose</strong>: <kbd>Ctrl+Up</kbd> and <kbd>Ctrl+Down</kbd> move the selected
notes a semitone, <kbd>Ctrl+Shift+Up</kbd> and <kbd>Ctrl+Shift+Down</kbd> an octave; a note
stays within C1 to B8.</li>
</ul>
<p>The mouse wheel scrolls the grid in view; with <kbd>Shift</kbd> it scrolls sideways. Each
cut, paste, delete, duplicate and transpose is one step of Edit &gt; Undo.</p>)"},
    {"playing-in", "Playing notes in",
     R"(<p>In the pattern editor the computer keyboard is a piano. Keys count by their place on
the keyboard, so every layout plays the same shape; here they are named as on a US keyboard:</p>
<pre class="piano">
 upper row, the octave above:   2   3       5   6   7
                              Q   W   E   R   T   Y   U
                              C   D   E   F   G   A   B

 lower row, the panel's octave: S   D       G   H   J
                              Z   X   C   V   B   N   M
                              C   D   E   F   G   A   B
</pre>
<p>A key plays the track of the cursor's row at its note for as long as it is held, at the
volume a new note takes (that of the note last entered or edited, 100&nbsp;% at first); a key
held down does not play again. The note panel shows the note played. The lower row plays the
octave the note panel shows (octave 5 at first), the upper row the octave above it.</p>
<p id="record"><strong>Record</strong> (Edit &gt; Record, <kbd>Ctrl+R</kbd>; a check mark in the
menu and a red square at the top right of the screen while it is on) writes the notes you play:</p>
<ul>
<li>with the song stopped, each note goes into the cursor cell, and the cursor moves one step to
the right (from the last step back to the first): step entry. Each note is one step of
Undo.</li>
<li>with the song playing, each note goes into the step that is playing in the pattern on the
screen, or into the next step when you play it in the second half of a step. Playback goes on.
Everything recorded until you switch record off or stop the song is one step of Undo.</li>
</ul>
<p id="midi"><strong>A MIDI keyboard</strong> plays like the piano keys: a note-on on any
channel plays that note (MIDI note 60 is C in octave 5), its velocity <var>v</var> giving the
volume <var>v</var>/127, and its note-off ends it; with Record on, it is written too. The
composer offers two ports:</p>
<ul>
<li><strong>JACK</strong>: while a JACK server runs, the MIDI input port
<code>velotune:midi_in</code>. Connect your keyboard to it with your JACK patchbay (for
example <code>jack_connect "system:midi_capture_1" velotune:midi_in</code>, or QjackCtl's
connections). When the JACK server stops, the composer says so once and goes on; when a server
runs again, the port comes back by itself (the composer looks for it every second).</li>
<li><strong>ALSA</strong>: where the ALSA sequencer is there (<code>/dev/snd/seq</code>), the
sequencer port &ldquo;Velotune&rdquo;. List the ports with <code>aconnect -l</code> and connect
your keyboard with <code>aconnect "KEYBOARD" Velotune</code>.</li>
</ul>
<p>Untick &ldquo;MIDI input&rdquo; in Tools &gt; <a href="#settings">Settings</a> to close the
MIDI ports (the settings file keeps it as <code>MidiInput=0</code>, in
<code>~/.config/velotune/settings</code>).</p>)"},
    {"instrument", "The instrument dialog",
     R"(<p>&ldquo;Instrument properties&rdquo; shows the track's sample file. <strong>Open</strong>
chooses a sound file (&ldquo;Sound files&rdquo;: WAV, AIFF, AIFC, FLAC, Ogg Vorbis, Opus or MP3,
at any rate): a file you select in its list plays once, over the song if it plays, until you
select another or leave the dialog. <strong>Clear</strong> empties the track. The
<strong>Volume</strong> slider sets the track's volume, the <strong>Pan</strong> slider its
place between the left (L100) and the right speaker (R100), C in the centre. Every change is applied at once; tap the
pattern's or the song's segment of the view selector to go back.</p>
<p>A song stores where its samples are. When a sample is not there any more, the composer
looks beside the song and in the samples folder, then asks &ldquo;Can't find file ..., do you
want to try to find it manually?&rdquo;: Yes lets you choose it, No leaves the track silent,
Cancel stops asking for this song.</p>)"},
    {"liveact", "Liveact",
     R"(<p>Tools &gt; Liveact switches the live mode on or off (a check mark shows it is on; the
setting is kept for the next start). In the live mode the song keeps its place when you switch
between patterns, and two tempo faders appear at the bottom of the screen:</p>
<ul>
<li>the upper, <strong>fine</strong> fader sets the tempo up to 3 % above or below the
tempo of the tempo control, and stays where you leave it;</li>
<li>the lower, <strong>bend</strong> fader pushes the tempo up to 8 % faster or slower only
while you hold it; let go and the tempo comes back.</li>
</ul>)"},
    {"settings", "Settings",
     R"(<p>Tools &gt; Settings sets how the composer makes its sound:</p>
<dl>
<dt>Format</dt><dd>the sample rate (11,025, 22,050 or 44,100 Hz) and <em>Stereo</em>; also
used by Export to WAV;</dd>
<dt>Latency</dt><dd>the length of each of the two sound buffers, 30 to 600 ms: shorter answers
faster, longer is safer on a busy computer;</dd>
<dt>Share audio device</dt><dd>the sound output is closed whenever playback stops, so that
other programs can use it;</dd>
<dt>Smooth resampling</dt><dd>pitched notes are interpolated (smoother, a little more work).</dd>
</dl>
<p>The settings are kept in <code>~/.config/velotune/settings</code>, written when the composer
ends.</p>)"},
    {"song-properties", "Song Properties",
     R"(<p>Tools &gt; Song Properties sets the size of the patterns: <em>Beats per pattern</em> and
<em>Beat Lenght</em> (steps per beat). A pattern has their product of steps, at most 64. OK closes
the panel.</p>)"},
    {"files", "Songs, templates and sound files",
     R"(<p>Songs are kept in <code>~/Documents/Velotune</code>, templates in
<code>~/Documents/Templates</code> (where your desktop's documents folder is; the first start
makes both). A template is a song saved with the extension <code>.vlt</code>: choose
&ldquo;Velotune song template files&rdquo; as the type in the save dialog and it goes to the
Templates folder. It is listed under File &gt; New, and a new song made from it starts with its
instruments, patterns and tempo.</p>
<p>A file that cannot be opened (not a song, or damaged) is reported, and the song you had open
stays as it was, with its name, its changes and its undo history.</p>
<p><strong>Save new version</strong> saves the song under the next free numbered name:
<code>song.vlu</code> becomes <code>song_1.vlu</code>, <code>song_1.vlu</code> becomes
<code>song_2.vlu</code>. <strong>Export to WAV</strong> renders the whole song into a WAV file at
the rate and channels of the settings; <code>velotune render</code> writes the same file. Its
save dialog also offers FLAC (the same sound, lossless), Ogg Vorbis, Opus and MP3: the extension
of the name decides.</p>
<p>Samples may be WAV files of 8, 16, 24 or 32 bits, 32- or 64-bit float, A-law, &micro;-law or
ADPCM; AIFF and AIFC; FLAC; Ogg Vorbis; Opus; MP3; mono, stereo or more channels (the first two
play), at any rate. A file that cannot be read is refused with the reason, and the track keeps
its sample.</p>
<p>Before a changed song is replaced or the composer ends, it asks whether to save it: Yes
saves, No throws the changes away, Cancel goes back to the song. A save that fails says why and
keeps the changes.</p>
<p>Edit &gt; Undo (<kbd>Ctrl+Z</kbd>) takes back the changes to the song one by one: a stroke
of notes, a slider drag, a name, a sample, a mute, a solo, a pan, the tempo, the pattern size, the loop; Edit &gt; Redo
(<kbd>Ctrl+Shift+Z</kbd> or <kbd>Ctrl+Y</kbd>) makes them again. Saving keeps the history; New
and Open start a new one. Undoing back to the saved song takes the changed mark from the
title.</p>
<p>While a song has unsaved changes, the composer keeps a copy of it a few seconds after each
change (in <code>~/.local/state/velotune</code>). If the composer is killed or the computer goes
down, the next start offers to recover it: Yes opens the song as it was, with its changes still
to be saved; No throws the copy away; Cancel asks again next time.</p>
<p>Drop a sound file from your file manager on a track of the pattern editor (or on the
instrument dialog) to make it that track's sample; drop a song or template file anywhere on the
window to open it.</p>)"},
    {"menus", "The menus",
     R"(<p>Open a menu by tapping its name on the menu bar, or with <kbd>F10</kbd> (or
<kbd>Alt</kbd>) and the arrow keys.</p>)",
     Generated::Menus},
    {"keys", "Keys", R"(<p>In the main window:</p>)", Generated::Keys},
    {"tools", "The command-line tools",
     R"(<p>The same <code>velotune</code> program works without a window when its first argument
is a command: <code>render</code>, <code>play</code>, <code>info</code> or <code>build</code>.
<code>velotune --help</code> lists them, <code>velotune COMMAND --help</code> describes one,
<code>man velotune</code> describes them all. Messages go to stderr, one line each; the exit
status is 0 when all went well, 1 when a file could not be read or written, 2 for a wrong
command line.</p>)",
     Generated::Tools},
    {"about", "About",
     R"(<p>Help &gt; About shows the program's version, as <code>velotune --version</code>
prints it.</p>)"},
};

// make_help compares the name of each picture it is given with the first column, exactly, and
// stops with an error when none fits, so a new screen needs a line here first. The name also
// becomes the file name: box=shots/ask.png is stored as images/box.png. The second column must be
// an id from the section list; it often differs from the name (playlist belongs to song-view,
// song_properties to song-properties with a hyphen). Several pictures may share a section, as
// pattern and track_menu do. Captions describe what the picture shows, so they have to change when
// the screen does.
constexpr Figure figureList[] = {
    {"main_screen", "main", "The main screen with the demo song, stopped."},
    {"playlist", "song-view", "The song view: patterns against the positions of the song."},
    {"pattern", "pattern-editor", "A pattern with its notes, and the note panel below it."},
    {"track_menu", "pattern-editor", "A track's menu: Kick is muted, Snare soloed, the other tracks are silent."},
    {"instrument", "instrument", "The instrument dialog of a track."},
    {"liveact", "liveact", "The Liveact mode with its two tempo faders."},
    {"settings", "settings", "The Settings dialog."},
    {"song_properties", "song-properties", "The Song Properties panel."},
    {"box", "files", "The question before a changed song is lost."},
    {"about", "about", "The About dialog."},
};

// The keys of the menus, boxes and dialogs (the commands' keys come from the command table).
constexpr KeyText keyList[] = {
    {"Shift+drag", "over a grid: selects the cells from the press to the release"},
    {"Wheel, Shift+Wheel", "scroll the grid in view by two rows, or sideways by two columns"},
    {"Z S X D C V G B H N J M, Q 2 W 3 E R 5 T 6 Y 7 U",
     "in the pattern editor: the <a href=\"#playing-in\">piano keys</a>, two octaves from C"},
    {"F10, Alt", "opens the menu bar; the arrows move, Return chooses, Escape closes"},
    {"Return, Escape", "in questions and dialogs: the default button, and Cancel"},
    {"Tab, Shift+Tab", "in dialogs: the next and the previous control"},
};

} // namespace

// The span points straight at the constant array, which lives as long as the program, so callers
// may keep it and have nothing to free. Its length is taken from the array: a section added above
// appears here without a count to update. An entry that names no generated part gets
// Generated::None from the struct's default.
std::span<const Section> sections() { return sectionList; }
// This lists every picture the page has a place for, whether or not it was given in the present
// run. make_help searches it by name from the front, so names have to be unique: a second entry
// with the same name would claim the same image file.
std::span<const Figure> figures() { return figureList; }
// Holds only the entries written by hand above, not the keys of the commands, so it is not a
// complete list by itself. The two members differ in form: the key names are plain words, while
// the descriptions are HTML and may hold a link, as the piano keys' entry does. Putting that
// description through an HTML escape would show the link's markup to the reader.
std::span<const KeyText> keys() { return keyList; }

} // namespace help

// The file open and save dialogs driven by taps and keys in a temporary folder, and the rules
// they follow for names, patterns and folders.
#include "platform/shell/file_dialog.h"
#include "platform/shell/look.h"
#include "tests/platform/shell_fixture.h"
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <filesystem>

using platform::FileDialog;
using platform::FileDialogKind;
using platform::FileRequest;
namespace key = platform::key;

namespace {

// Gives each test a temporary folder with known contents and runs a dialog on it with queued taps
// and keys. What a test checks is the request, which the dialog changes when it ends with Ok,
// along with the message boxes the host recorded.
class FileDialogTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // The .keep files are there to make their folders exist. Besides files for both types
        // there are two that must not be listed: notes.txt fits neither pattern, and .hidden.vlu
        // fits one but starts with a dot.
        for (const char* name : {"Drums/.keep", "Loops/.keep", "Kick.vlu", "beat_1.vlu", "mix.vlu", "Basic.vlt",
                                 "notes.txt", ".hidden.vlu"})
            songs.write(name, "QVS0");
        folder = songs.path("");
        // Removes the separator at the end, so that the tests can write folder + "/name" and
        // compare it with d.folder().
        folder.pop_back();
    }
    FileRequest request(FileDialogKind kind, const std::string& proposed)
    {
        FileRequest r;
        r.kind = kind;
        r.path = proposed;
        // The order matters: filterIndex counts from 1, so the song files are 1 and the templates
        // 2.
        r.filters = {{"Velotune song files", "*.vlu"}, {"Velotune song template files", "*.vlt"}};
        return r;
    }
    // Runs a dialog with the user's steps.
    bool run(FileRequest& r, std::vector<std::function<void(FileDialog&)>> steps)
    {
        FileDialog dialog(host.window(), r);
        // The closures refer to the local dialog, so they must be used up before it goes. For this
        // reason the last step of each test is the one that closes the dialog.
        for (auto& step : steps)
            host.user.push_back([&dialog, step] { step(dialog); });
        return dialog.run() == platform::Dialog::Ok;
    }
    static std::vector<std::string> rows(FileDialog& d)
    {
        std::vector<std::string> names;
        // Folders get a slash here, so that an expected list can tell them from files.
        for (const auto& row : d.list(FileDialog::Files)->rows())
            names.push_back(row.folder ? row.text + "/" : row.text);
        return names;
    }
    void tapRow(FileDialog& d, int row) { tap(centre(d.list(FileDialog::Files)->rowRect(row))); }
    // Types into whatever has the focus, so the name field must have it. Control and A select the
    // old name first, and the typing replaces it.
    void typeAndReturn(const char* text)
    {
        host.screen.pressKey('A', platform::keyflag::Control);
        host.screen.type(text);
        host.screen.pressKey(key::Return);
    }

    TempFolder songs;
    std::string folder;
};

TEST_F(FileDialogTest, ListsFoldersThenTheFilesOfTheChosenTypeEachSortedByName)
{
    // A path that ends in a slash proposes a folder but no file.
    FileRequest r = request(FileDialogKind::Open, folder + "/");
    run(r, {[&](FileDialog& d) {
                EXPECT_EQ(d.folder(), folder) << "it starts in the proposed folder";
                // Case is ignored in the order: beat_1 comes before Kick, although a capital K
                // sorts before a small b by its code.
                EXPECT_EQ(rows(d), (std::vector<std::string>{"Drums/", "Loops/", "beat_1.vlu", "Kick.vlu", "mix.vlu"}));
                tap(centre(d.dropDownList(FileDialog::Types)->rect()));
            },
            [&](FileDialog& d) {
                const platform::Rect box = d.dropDownList(FileDialog::Types)->rect();
                // The height of a row in a dropped list: a line of text and four pixels.
                const std::int32_t row = platform::look::lineHeight() + 4;
                // The list drops where there is room: here, above the box.
                tap({box.x + 10, box.y - row / 2 - 1});
            },
            [&](FileDialog& d) {
                // The type chosen filters the files only; the folders stay, so that the user can
                // still move about.
                EXPECT_EQ(rows(d), (std::vector<std::string>{"Drums/", "Loops/", "Basic.vlt"}));
                host.screen.pressKey(key::Escape);
            }});
}

TEST_F(FileDialogTest, SaveAddsTheTypesExtensionToATypedNameAndReportsTheType)
{
    FileRequest r = request(FileDialogKind::Save, folder + "/mix.vlu");
    EXPECT_TRUE(run(r, {[&](FileDialog& d) {
        EXPECT_EQ(d.editField(FileDialog::NameField)->text(), "mix.vlu");
        EXPECT_EQ(d.focus(), d.editField(FileDialog::NameField));
        // Typed without selecting anything, and it still replaces "mix.vlu": the proposed name is
        // selected when the dialog starts.
        host.screen.type("song");
        host.screen.pressKey(key::Return);
    }}));
    EXPECT_EQ(r.path, folder + "/song.vlu");
    EXPECT_EQ(r.filterIndex, 1);

    r = request(FileDialogKind::Save, folder + "/mix.vlu");
    EXPECT_TRUE(run(r, {[&](FileDialog&) {
        // Tab leads from the name to the list of types, Down takes the second type, and Shift with
        // Tab goes back to the name. The extension then comes from the type chosen, not from the
        // name proposed.
        host.screen.pressKey(key::Tab);
        host.screen.pressKey(key::Down);
        host.screen.pressKey(key::Tab, platform::keyflag::Shift);
        typeAndReturn("song");
    }}));
    EXPECT_EQ(r.path, folder + "/song.vlt");
    EXPECT_EQ(r.filterIndex, 2);

    r = request(FileDialogKind::Save, folder + "/mix.vlu");
    EXPECT_TRUE(run(r, {[&](FileDialog&) { typeAndReturn("my.song"); }}));
    EXPECT_EQ(r.path, folder + "/my.song") << "a name with an extension is taken as typed";
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAFile)
{
    FileRequest r = request(FileDialogKind::Save, folder + "/mix.vlu");
    // The extension is added before the dialog looks for the file. "Kick" becomes "Kick.vlu",
    // which exists, and so the question comes up.
    EXPECT_TRUE(run(r, {[&](FileDialog&) { typeAndReturn("Kick"); },
                        [&](FileDialog&) { host.screen.pressKey(key::Escape); },
                        [&](FileDialog& d) {
                            EXPECT_TRUE(shell().modal()) << "No: the dialog is still there";
                            // The name is still in the field, so ok asks the same question again.
                            // Return then answers Yes and the dialog ends.
                            tap(centre(d.button(platform::Dialog::Ok)->rect()));
                        },
                        [&](FileDialog&) { host.screen.pressKey(key::Return); }}));
    EXPECT_EQ(r.path, folder + "/Kick.vlu");
    // One question for each try: a No is not remembered.
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].text, "\"Kick.vlu\" already exists.\nDo you want to replace it?");
    EXPECT_EQ(host.boxes[0].caption, "Save As");
    EXPECT_EQ(host.boxes[0].buttons, platform::Buttons::YesNo);
}

TEST_F(FileDialogTest, ATypedFolderIsEnteredAndTypedPathsStartFromTheFolderShown)
{
    FileRequest r = request(FileDialogKind::Save, folder + "/mix.vlu");
    // A name that is a folder does not end the dialog, even when saving; it opens the folder.
    EXPECT_TRUE(run(r, {[&](FileDialog&) { typeAndReturn("Drums"); },
                        [&](FileDialog& d) {
                            EXPECT_EQ(d.folder(), folder + "/Drums");
                            EXPECT_EQ(d.editField(FileDialog::NameField)->text(), "");
                            // Starts from Drums, which is shown now, not from the folder proposed:
                            // up one level and into Loops. The extension is added to a typed path
                            // as well.
                            typeAndReturn("../Loops/groove");
                        }}));
    EXPECT_EQ(r.path, folder + "/Loops/groove.vlu");
}

TEST_F(FileDialogTest, SaveRefusesAFolderThatDoesNotExist)
{
    FileRequest r = request(FileDialogKind::Save, folder + "/mix.vlu");
    // The file may be new, but the folder it goes into must exist.
    EXPECT_FALSE(run(r, {[&](FileDialog&) { typeAndReturn("nowhere/song"); },
                         [&](FileDialog&) { host.screen.pressKey(key::Return); },
                         [&](FileDialog&) {
                             EXPECT_TRUE(shell().modal());
                             host.screen.pressKey(key::Escape);
                         }}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "The folder \"" + folder + "/nowhere\" does not exist.");
    EXPECT_EQ(r.path, folder + "/mix.vlu") << "cancelled: the request is as it was";
}

TEST_F(FileDialogTest, OpenRefusesAFileThatDoesNotExist)
{
    FileRequest r = request(FileDialogKind::Open, folder + "/");
    // The name field is tapped first because typeAndReturn() needs the focus there. The save tests
    // need no tap, as their dialog starts in that field.
    EXPECT_TRUE(run(r, {[&](FileDialog& d) { tap(centre(d.editField(FileDialog::NameField)->rect())); },
                        [&](FileDialog&) { typeAndReturn("missing.vlu"); },
                        [&](FileDialog&) { host.screen.pressKey(key::Return); },
                        [&](FileDialog&) { typeAndReturn("beat_1.vlu"); }}));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "\"missing.vlu\" was not found. Check the name and try again.");
    EXPECT_EQ(r.path, folder + "/beat_1.vlu");
}

TEST_F(FileDialogTest, ATapSelectsAFileAndASecondTapOpensIt)
{
    FileRequest r = request(FileDialogKind::Open, folder + "/");
    // Rows count from 0 with the folders first: Drums, Loops, beat_1.vlu and then Kick.vlu as row
    // 3.
    EXPECT_TRUE(run(r, {[&](FileDialog& d) { tapRow(d, 3); },
                        [&](FileDialog& d) {
                            EXPECT_EQ(d.editField(FileDialog::NameField)->text(), "Kick.vlu");
                            // The row is already selected, and this is what makes the tap open the
                            // file instead of selecting it.
                            tapRow(d, 3);
                        }}));
    EXPECT_EQ(r.path, folder + "/Kick.vlu");
    EXPECT_EQ(r.filterIndex, 1);
}

// The composer plays the sound file selected: each file the user selects is told, not the one
// the dialog selects at its start, nor a folder, nor the file opened.
TEST_F(FileDialogTest, EachFileTheUserSelectsIsTold)
{
    FileRequest r = request(FileDialogKind::Open, folder + "/Kick.vlu");
    std::vector<std::string> told;
    // Called with the full path, not just with the name shown in the list.
    r.selected = [&](const std::string& path) { told.push_back(path); };
    // Kick.vlu starts out selected and is not told. Row 0 is a folder and is not told either; row
    // 2 tells beat_1.vlu, and Down tells Kick.vlu. The last tap falls on the selected row, so it
    // opens the file without telling it again: two paths in all.
    EXPECT_TRUE(run(r, {[&](FileDialog& d) { tapRow(d, 0); },
                        [&](FileDialog& d) { tapRow(d, 2); },
                        [&](FileDialog&) { host.screen.pressKey(key::Down); },
                        [&](FileDialog& d) { tapRow(d, 3); }}));
    EXPECT_EQ(told, (std::vector<std::string>{folder + "/beat_1.vlu", folder + "/Kick.vlu"}));
    EXPECT_EQ(r.path, folder + "/Kick.vlu");
}

TEST_F(FileDialogTest, FoldersAreEnteredByTapsAndLeftByUpOrBackspace)
{
    FileRequest r = request(FileDialogKind::Open, folder + "/Kick.vlu");
    EXPECT_FALSE(run(r, {[&](FileDialog& d) {
                             EXPECT_EQ(d.list(FileDialog::Files)->selection(), 3) << "the proposed file is selected";
                             // The first tap selects Drums and the second, on the selected row,
                             // enters it, just as a second tap opens a file.
                             tapRow(d, 0);
                             tapRow(d, 0);
                         },
                         [&](FileDialog& d) {
                             EXPECT_EQ(d.folder(), folder + "/Drums");
                             // The folder does hold its .keep file, but the list does not show it.
                             EXPECT_TRUE(rows(d).empty());
                             tap(centre(d.button(FileDialog::UpButton)->rect()));
                         },
                         [&](FileDialog& d) {
                             EXPECT_EQ(d.folder(), folder);
                             // Backspace leaves a folder only when the list has the keyboard; in
                             // the name field it would delete a character.
                             d.setFocus(FileDialog::Files);
                             host.screen.pressKey(key::Back);
                         },
                         [&](FileDialog& d) {
                             EXPECT_EQ(d.folder(), std::filesystem::path(folder).parent_path().string());
                             tap(centre(d.button(platform::Dialog::Cancel)->rect()));
                         }}));
    // Moving through other folders does not touch the request when the dialog is cancelled.
    EXPECT_EQ(r.path, folder + "/Kick.vlu");
}

TEST_F(FileDialogTest, ScriptedAnswersAreUsedAndEveryRequestIsRecorded)
{
    // Answers are used in order, each a path and the number of its type. The save request takes
    // the first; the open request takes the second and comes back as cancelled.
    host.fileAnswers = {{folder + "/x.vlt", 2}, {"", 1}};
    FileRequest r = request(FileDialogKind::Save, folder + "/mix.vlu");
    EXPECT_TRUE(platform::services().fileDialog(r));
    EXPECT_EQ(r.path, folder + "/x.vlt");
    EXPECT_EQ(r.filterIndex, 2);
    FileRequest cancelled = request(FileDialogKind::Open, folder + "/");
    EXPECT_FALSE(platform::services().fileDialog(cancelled));
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs[0].kind, FileDialogKind::Save);
    // The record holds the request as it was made, with the path proposed, although the answer has
    // replaced r.path by now.
    EXPECT_EQ(host.fileDialogs[0].path, folder + "/mix.vlu");
    EXPECT_EQ(host.fileDialogs[0].filters.size(), 2u);
    EXPECT_EQ(host.fileDialogs[1].kind, FileDialogKind::Open);
    // A scripted answer takes the place of the dialog, so none was put up.
    EXPECT_FALSE(shell().modal());

    host.screen.destroy();
    EXPECT_FALSE(platform::services().fileDialog(cancelled)) << "no window, no dialog";
}

TEST(FileNames, PatternsMatchWithoutRegardToCaseAndGiveTheirExtension)
{
    EXPECT_TRUE(platform::matchesPattern("Kick.vlu", "*.vlu"));
    EXPECT_TRUE(platform::matchesPattern("KICK.VLU", "*.vlu"));
    // Several patterns are separated by semicolons, a space after one does no harm, and a single
    // match is enough.
    EXPECT_TRUE(platform::matchesPattern("a.vlt", "*.vlu; *.vlt"));
    // A pattern has to fit the whole name, not just a part of it.
    EXPECT_FALSE(platform::matchesPattern("a.vlu.bak", "*.vlu"));
    EXPECT_TRUE(platform::matchesPattern("anything", "*"));
    struct Case {
        const char* patterns;
        const char* extension;
    };
    // The extension comes from the first pattern and only from the form star, dot, plain letters.
    // So "*.wav;*.WAV" gives ".wav", while "*.*" and the fixed name "song.vlu" give none.
    for (const Case& c : {Case{"*.vlu", ".vlu"}, Case{"*.wav;*.WAV", ".wav"}, Case{"*", ""}, Case{"*.*", ""},
                          Case{"", ""}, Case{"song.vlu", ""}}) {
        SCOPED_TRACE(c.patterns);
        EXPECT_EQ(platform::patternExtension(c.patterns), c.extension);
    }
}

TEST(FileNames, ANameHasAnExtensionWhenADotFollowsItsFirstCharacter)
{
    struct Case {
        const char* name;
        bool has;
    };
    // Only the last part of a path counts: the dot in "/a.b/mix" belongs to a folder. At least one
    // character must also follow the dot, so "mix." has no extension.
    for (const Case& c : {Case{"mix", false}, Case{"mix.vlu", true}, Case{"my.song", true}, Case{".hidden", false},
                          Case{"mix.", false}, Case{"/a.b/mix", false}, Case{"/a/b.c", true}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(platform::hasExtension(c.name), c.has);
    }
}

TEST(FileNames, TypedNamesLeadFromTheFolderShown)
{
    // Makes the result for "~/a" the same on every machine. The value stays set for the rest of
    // the test process.
    setenv("HOME", "/home/user", 1);
    struct Case {
        const char* typed;
        const char* path;
    };
    // An absolute path ignores the folder shown, and the others are joined to it and tidied:
    // "./a/../b" in /songs loses both the dot and the detour through a, and "sub/" loses its
    // slash.
    for (const Case& c : {Case{"x.vlu", "/songs/x.vlu"}, Case{"/abs/y", "/abs/y"}, Case{"../g/z", "/g/z"},
                          Case{"sub/", "/songs/sub"}, Case{"./a/../b", "/songs/b"}, Case{"~/a", "/home/user/a"}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(platform::resolveTyped("/songs", c.typed), c.path);
    }
}

TEST(FileNames, TheDialogStartsInTheProposedFolderOrTheNearestThatExists)
{
    TempFolder root;
    root.write("songs/a.vlu", "");
    root.write("other/b.vlu", "");
    const std::string songs = root.path("songs");
    const std::string other = root.path("other");
    EXPECT_EQ(platform::startFolder(songs + "/a.vlu", other), songs);
    EXPECT_EQ(platform::startFolder(songs + "/", other), songs);
    // The folder gone does not exist. The second argument is tried before any parent of the
    // proposed path; otherwise the result would be songs.
    EXPECT_EQ(platform::startFolder(songs + "/gone/x.vlu", other), other) << "the last folder chosen";
    // Neither deeper nor gone exists, so the search climbs two levels to songs.
    EXPECT_EQ(platform::startFolder(songs + "/gone/deeper/x.vlu", ""), songs);
    EXPECT_EQ(platform::startFolder("", other), other);
    EXPECT_EQ(platform::startFolder("", ""), std::filesystem::current_path().string());
}

TEST(FileNames, AFolderThatCannotBeReadListsNothing)
{
    // Starts with one entry to show that a failed call leaves the caller's list as it was instead
    // of emptying it.
    std::vector<platform::FolderEntry> entries{{"kept", false}};
    EXPECT_FALSE(platform::listFolder("/no/such/folder", "*", entries));
    EXPECT_EQ(entries.size(), 1u);
}

} // namespace

// FileChooser on the platform's file dialogs, answered by a user in the headless window.
#include "core/file_chooser.h"
#include "platform/window.h"
#include "tests/support/headless_test.h"
#include "tests/support/temp_folder.h"

#include <climits>

namespace key = platform::key;

namespace {

// Gives each test a folder holding one file, Kick.vlu, and a chooser with two file types. The
// choose calls return only when the dialog is finished, so a test queues the user's steps in
// host.user first, in the order the dialog will meet them.
class FileChooserTest : public PlainWindowTest {
protected:
    void SetUp() override
    {
        PlainWindowTest::SetUp();
        songs.write("Kick.vlu", "QVS0");
        folder = songs.path("");
        // The tests add their own "/" before a name, so the final character of the path is dropped
        // here.
        folder.pop_back();
        chooser.filter = {{"Velotune song files", "*.vlu"}, {"Velotune song template files", "*.vlt"}};
    }
    // The user replaces the Name field's text and presses Return.
    void typeName(const char* name)
    {
        // The step runs later and keeps only the pointer, so name must outlive it; string literals
        // do.
        host.user.push_back([this, name] {
            host.screen.pressKey('A', platform::keyflag::Control);
            host.screen.type(name);
            host.screen.pressKey(key::Return);
        });
    }
    void press(std::uint32_t k)
    {
        host.user.push_back([this, k] { host.screen.pressKey(k); });
    }

    TempFolder songs;
    std::string folder;
    FileChooser chooser;
};

TEST_F(FileChooserTest, SaveGivesTheFolderAndTheTypedNameWithTheTypesExtension)
{
    chooser.assign((folder + "/Kick.vlu").c_str());
    typeName("mix");
    ASSERT_TRUE(chooser.chooseSave());
    EXPECT_STREQ(chooser.str(), (folder + "/mix.vlu").c_str());
    // The index counts from 1, so this is the "*.vlu" type that gave "mix" its extension.
    EXPECT_EQ(chooser.filterIndex, 1);
}

TEST_F(FileChooserTest, SaveAsksBeforeReplacingAndNoKeepsTheDialogOpen)
{
    chooser.assign((folder + "/Kick.vlu").c_str());
    // Return accepts the offered name, Kick.vlu, which exists and so brings up the question.
    press(key::Return);
    press(key::Escape); // No
    press(key::Escape); // the dialog: cancelled
    EXPECT_FALSE(chooser.chooseSave());
    EXPECT_STREQ(chooser.str(), (folder + "/Kick.vlu").c_str()) << "unchanged";
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "\"Kick.vlu\" already exists.\nDo you want to replace it?");

    // The cancelled round left the path as it was, so the same name is offered again.
    press(key::Return);
    press(key::Return); // Yes
    EXPECT_TRUE(chooser.chooseSave());
    EXPECT_STREQ(chooser.str(), (folder + "/Kick.vlu").c_str());
}

TEST_F(FileChooserTest, OpenRefusesAMissingFileAndTakesAnExistingOne)
{
    chooser.assign((folder + "/").c_str());
    press(key::Tab); // from the list to the Name field
    typeName("missing.vlu");
    // The refusal's box has to be closed before the dialog, still open, can take the next name.
    press(key::Return); // the box
    typeName("Kick.vlu");
    ASSERT_TRUE(chooser.chooseOpen());
    EXPECT_STREQ(chooser.str(), (folder + "/Kick.vlu").c_str());
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].caption, "Open");
}

TEST_F(FileChooserTest, AChooserWithoutAFolderStartsWhereTheLastFileWasChosen)
{
    // These answers stand in for the user, one for each dialog, so no keys are queued.
    host.fileAnswers = {{folder + "/Kick.vlu", 1}, {"", 1}};
    ASSERT_TRUE(chooser.chooseOpen());
    EXPECT_STREQ(lastChosenFolder(), folder.c_str());
    FileChooser fresh;
    EXPECT_FALSE(fresh.chooseOpen());
    ASSERT_EQ(host.fileDialogs.size(), 2u);
    EXPECT_EQ(host.fileDialogs[1].initialFolder, folder);
    EXPECT_EQ(host.fileDialogs[1].kind, platform::FileDialogKind::Open);
    EXPECT_STREQ(fresh.str(), "");
}

TEST_F(FileChooserTest, AnAnswerTooLongForAPathIsTakenAsCancelled)
{
    // With the slash the answer is PATH_MAX + 1 characters long. It must not be cut to fit, as a
    // shortened path would name another file.
    host.fileAnswers = {{"/" + std::string(PATH_MAX, 'a'), 1}};
    chooser.assign("/keep.vlu");
    EXPECT_FALSE(chooser.chooseSave());
    EXPECT_STREQ(chooser.str(), "/keep.vlu");
}

} // namespace

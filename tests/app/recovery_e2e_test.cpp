// Recovery copies through the real composer in scripted sessions: killed after a change, it
// offers the change back at the next start; a SIGTERM (a logout) leaves a copy before its
// save question.
#include "tests/app/composer_session.h"
#include "tests/support/small_file_system.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>

namespace fs = std::filesystem;

namespace {

class Recovering : public ComposerSession {
protected:
    // The copies' descriptions in the state folder.
    std::size_t copies() const
    {
        std::size_t n = 0;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(stateFolder(), error))
            n += entry.path().extension() == ".recovery";
        return n;
    }
    // This composer's slot: the name its lock file gives (the state folder holds one slot).
    std::string slot() const
    {
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(stateFolder(), error))
            if (entry.path().extension() == ".lock")
                return (entry.path().parent_path() / entry.path().stem()).string();
        return {};
    }
    // Waits (a minute at most) for a file the composer's script makes with "mark".
    static bool cameWithin(const std::string& path, const std::future<ProgramResult>& running)
    {
        for (int i = 0; i < 6000; ++i) {
            if (fs::exists(path))
                return true;
            if (running.wait_for(std::chrono::milliseconds(10)) == std::future_status::ready)
                return fs::exists(path);
        }
        return false;
    }
    // The composer makes the change, lets the clock run past the copy's delay and is killed
    // (SIGKILL) as soon as the copy is there.
    ProgramResult killedAfter(const std::string& change) const
    {
        RunOptions options;
        options.signal = SIGKILL;
        options.signalWhen = [this] { return copies() > 0; };
        return run(change + "advance 3500\nwait-signal\n", {}, options);
    }
};

const std::string recoverDemo =
    "box Recover: Velotune ended before the changes to \"zzzDemo\" were saved. Recover them?";

} // namespace

TEST_F(Recovering, AComposerKilledAfterAChangeOffersItBackAtTheNextStart)
{
    startedBefore(demoSong());
    const std::string saved = fileContent(demoSong());
    // The change: one BPM more, the song as long as that makes it.
    nlohmann::json expected = info(demoSong());
    expected["tempo"] = 121.0;
    expected.erase("durationSeconds");
    const ProgramResult killed = killedAfter(raiseTempo);
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err << killed.out;
    EXPECT_TRUE(inOrder(killed.out, {"title Velotune - zzzDemo*", "> advance 3500", "recovery copy written ..."}));
    EXPECT_EQ(fileContent(demoSong()), saved);
    ASSERT_EQ(copies(), 1u);

    // Yes: the changed song under its own name, marked changed; saved where it was.
    const ProgramResult yes = run("answer yes\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(yes.status, 0) << yes.err << yes.out;
    EXPECT_TRUE(inOrder(yes.out, {recoverDemo + " -> yes", "title Velotune - zzzDemo*", "recovered ...",
                                  "> key ctrl+s", "saved " + demoSong(), "title Velotune - zzzDemo",
                                  "recovery copy removed", "settings written"}));
    EXPECT_FALSE(hasLine(yes.out, "loaded " + demoSong())) << yes.out;
    // Everything else as it was: the notes, the samples (their names as the song had them).
    nlohmann::json recovered = info(demoSong());
    recovered.erase("durationSeconds");
    EXPECT_TRUE(recovered == expected) << recovered.dump(1);
    EXPECT_EQ(copies(), 0u);
    EXPECT_TRUE(fs::is_empty(stateFolder()));
}

TEST_F(Recovering, CancelKeepsTheCopyForTheNextStartAndNoDeletesIt)
{
    startedBefore(demoSong());
    ASSERT_EQ(killedAfter(raiseTempo).status, 128 + SIGKILL);
    const ProgramResult cancel = run("answer cancel\nkey Escape\n");
    ASSERT_EQ(cancel.status, 0) << cancel.err << cancel.out;
    EXPECT_TRUE(inOrder(cancel.out, {recoverDemo + " -> cancel", "loaded " + demoSong(), "title Velotune - zzzDemo"}));
    EXPECT_EQ(copies(), 1u);
    const ProgramResult no = run("answer no\nkey Escape\n");
    ASSERT_EQ(no.status, 0) << no.err << no.out;
    EXPECT_TRUE(inOrder(no.out, {recoverDemo + " -> no", "recovery copy deleted ...", "loaded " + demoSong(),
                                 "title Velotune - zzzDemo", "settings written"}));
    EXPECT_EQ(no.out.find("box Exit"), std::string::npos) << no.out;
    EXPECT_TRUE(fs::is_empty(stateFolder()));
    const ProgramResult again = run("key Escape\n");
    EXPECT_EQ(again.out.find("box Recover"), std::string::npos) << again.out;
}

TEST_F(Recovering, AnUntitledSongComesBackUntitled)
{
    startedBefore(demoSong());
    const ProgramResult killed = killedAfter(std::string("key ctrl+n\n") + raiseTempo);
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err << killed.out;
    const ProgramResult yes = run("answer yes\nanswer no\nkey Escape\n");
    ASSERT_EQ(yes.status, 0) << yes.err << yes.out;
    EXPECT_TRUE(inOrder(yes.out, {"box Recover: Velotune ended before the changes to an untitled song were saved. "
                                  "Recover them? -> yes",
                                  "title Velotune - Untitled*", "box Exit: Save changes? -> no", "settings written"}));
    // An untitled song is no last song.
    EXPECT_NE(fileContent(settingsFile()).find("LastSong=\n"), std::string::npos);
}

TEST_F(Recovering, SigtermWritesTheCopyBeforeTheExitQuestion)
{
    startedBefore(demoSong());
    // The clock never reaches the copy's delay: the signal alone has it written. Nobody answers
    // the question; the program ends under it, as a session that kills it at a logout.
    RunOptions options;
    options.signal = SIGTERM;
    options.signalAfter = "session: waiting for a signal";
    const ProgramResult r = run(std::string(raiseTempo) + "wait-signal\n", {}, options);
    EXPECT_TRUE(r.signalSent);
    EXPECT_EQ(r.status, 124) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"title Velotune - zzzDemo*", "> wait-signal", "signal SIGTERM",
                                "recovery copy written ...", "asked Exit"}));
    EXPECT_EQ(copies(), 1u);
    const ProgramResult next = run("answer yes\nanswer no\nkey Escape\n");
    EXPECT_TRUE(inOrder(next.out, {recoverDemo + " -> yes", "title Velotune - zzzDemo*"})) << next.out;
}

TEST_F(Recovering, AChangeWithoutAPauseIsCopiedWithinHalfAMinuteAndNoCopyOutlivesASave)
{
    startedBefore(demoSong());
    // A change every 2 s: never 3 s of rest, yet the copy comes at the latest 30 s after the
    // first one. Saved, the copy goes.
    std::string script;
    for (int i = 0; i < 16; ++i)
        script += std::string(raiseTempo) + "advance 2000\n";
    script += "key ctrl+s\nkey Escape\n";
    const ProgramResult r = run(script);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::size_t written = r.out.find("recovery copy written");
    std::size_t advances = 0;
    for (std::size_t at = r.out.find("> advance 2000"); at < written; at = r.out.find("> advance 2000", at + 1))
        ++advances;
    EXPECT_EQ(advances, 15u) << r.out;
    EXPECT_TRUE(inOrder(r.out, {"recovery copy written ...", "saved " + demoSong(), "recovery copy removed"}));
    EXPECT_TRUE(fs::is_empty(stateFolder()));
}

TEST_F(Recovering, NoCopyIsWrittenWhileTheStylusHoldsAStroke)
{
    startedBefore(demoSong());
    // In the pattern editor, a stroke starts on the Bass row and stays held past the delay;
    // the copy comes once it is released.
    const ProgramResult r =
        run("tap 24 54\npress 66 102\nadvance 3500\nrelease 66 102\nadvance 600\nanswer no\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> press 66 102", "title Velotune - zzzDemo*", "> advance 3500", "> release 66 102",
                                "> advance 600", "recovery copy written ..."}));
    const std::size_t written = r.out.find("recovery copy written");
    EXPECT_GT(written, r.out.find("> release 66 102")) << r.out;
}

TEST_F(Recovering, AStateFolderThatCannotBeMadeIsSaidAndTheComposerWorksOn)
{
    startedBefore(demoSong());
    const std::string notAFolder = folder.write("state-file", "a file where the state folder should be");
    RunOptions options;
    options.environment = {"XDG_STATE_HOME=" + notAFolder};
    const ProgramResult r = run(std::string(raiseTempo) + "advance 3500\nkey ctrl+s\nkey Escape\n", {}, options);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(r.err.find("velotune: changed songs get no recovery copies: " + notAFolder), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("recovery copy"), std::string::npos) << r.out;
    EXPECT_TRUE(hasLine(r.out, "saved " + demoSong()));
}

TEST_F(Recovering, ACopyThatCannotBeWrittenIsReportedOnceUntilTheSongIsSaved)
{
    fs::create_directories(stateFolder());
    SmallFileSystem disk(stateFolder(), 64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system here (" << disk.whyNot() << ")";
    ASSERT_TRUE(disk.fillLeaving(0));
    startedBefore(demoSong());
    const ProgramResult r = run(std::string(raiseTempo) + "answer ok\nadvance 3500\n" + raiseTempo +
                                "advance 3500\nkey ctrl+s\nkey Escape\n");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::size_t reports = 0;
    for (std::size_t at = r.out.find("box error:"); at != std::string::npos; at = r.out.find("box error:", at + 1))
        ++reports;
    EXPECT_EQ(reports, 1u) << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> advance 3500", "box error: ...", "saved " + demoSong()}));
    EXPECT_NE(r.out.find("No space left on device"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("recovery copy written"), std::string::npos) << r.out;
}

TEST_F(Recovering, NoCopyOutlivesASaveEvenWhenTheComposerIsKilledAfterIt)
{
    startedBefore(demoSong());
    const std::string saved = folder.path("saved");
    RunOptions options;
    options.signal = SIGKILL;
    options.signalWhen = [&saved] { return fs::exists(saved); };
    const ProgramResult killed =
        run(std::string(raiseTempo) + "advance 3500\nkey ctrl+s\nmark " + saved + "\nwait-signal\n", {}, options);
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err << killed.out;
    EXPECT_TRUE(inOrder(killed.out, {"recovery copy written ...", "> key ctrl+s", "saved " + demoSong()}));
    // The saved changes are in the song; nothing is offered as if they were lost.
    EXPECT_EQ(copies(), 0u);
    const ProgramResult next = run("key Escape\n");
    ASSERT_EQ(next.status, 0) << next.err << next.out;
    EXPECT_EQ(next.out.find("box Recover"), std::string::npos) << next.out;
    EXPECT_TRUE(hasLine(next.out, "loaded " + demoSong()));
}

TEST_F(Recovering, AFailedCopyStopsOnlyTheCopiesOfThatChangeNotThoseAfterASave)
{
    startedBefore(demoSong());
    const std::string started = folder.path("started");
    const std::string blocked = folder.path("blocked");
    const std::string saved = folder.path("saved");
    const std::string freed = folder.path("freed");
    // The copy cannot be written while a folder stands where it goes (as on a full disk for a
    // moment); after the save, the folder gone, the next change is copied again.
    std::future<ProgramResult> composer = std::async(std::launch::async, [&] {
        return run("mark " + started + "\nwait-file " + blocked + "\n" + raiseTempo + "answer ok\nadvance 3500\n" +
                   raiseTempo + "advance 3500\nkey ctrl+s\nmark " + saved + "\nwait-file " + freed + "\n" + raiseTempo +
                   "advance 3500\nanswer no\nkey Escape\n");
    });
    ASSERT_TRUE(cameWithin(started, composer));
    const std::string copy = slot() + ".vlu";
    ASSERT_TRUE(fs::create_directories(copy + "/in-the-way"));
    std::ofstream(blocked).close();
    ASSERT_TRUE(cameWithin(saved, composer));
    fs::remove_all(copy);
    std::ofstream(freed).close();
    const ProgramResult r = composer.get();
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"> advance 3500", "box error: ...", "> key ctrl+s", "saved " + demoSong(),
                                "> wait-file " + freed, "> advance 3500", "recovery copy written " + copy,
                                "box Exit: ...", "recovery copy removed"}))
        << r.out;
    // Reported once: the second change of the failed stretch tried nothing.
    EXPECT_EQ(r.out.find("box error", r.out.find("box error") + 1), std::string::npos) << r.out;
}

TEST_F(Recovering, ARecoveredCopyStaysUntilThisComposersOwnCopyIsWrittenOrTheSongSaved)
{
    fs::create_directories(stateFolder());
    SmallFileSystem disk(stateFolder(), 256 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system here (" << disk.whyNot() << ")";
    startedBefore(demoSong());
    ASSERT_EQ(killedAfter(raiseTempo).status, 128 + SIGKILL);
    ASSERT_EQ(copies(), 1u);
    // Recovered on a full disk: this composer's copy of the changes cannot be written, so the
    // old one is all there is of them; killed now, they are offered again.
    ASSERT_TRUE(disk.fillLeaving(0));
    const std::string recovered = folder.path("recovered");
    RunOptions options;
    options.signal = SIGKILL;
    options.signalWhen = [&recovered] { return fs::exists(recovered); };
    const ProgramResult killed = run("answer yes\nanswer ok\nmark " + recovered + "\nwait-signal\n", {}, options);
    ASSERT_EQ(killed.status, 128 + SIGKILL) << killed.err << killed.out;
    EXPECT_TRUE(inOrder(killed.out, {recoverDemo + " -> yes", "recovered ...", "box error: ..."}));
    EXPECT_EQ(copies(), 1u);
    // Recovered again and saved: the copy has done its work, also for a kill after the save.
    const std::string savedMark = folder.path("saved");
    options.signalWhen = [&savedMark] { return fs::exists(savedMark); };
    const ProgramResult saved = run("answer yes\nanswer ok\nkey ctrl+s\nmark " + savedMark + "\nwait-signal\n", {}, options);
    ASSERT_EQ(saved.status, 128 + SIGKILL) << saved.err << saved.out;
    EXPECT_TRUE(inOrder(saved.out, {recoverDemo + " -> yes", "recovered ...", "saved " + demoSong()}));
    EXPECT_EQ(copies(), 0u);
    EXPECT_DOUBLE_EQ(info(demoSong())["tempo"].get<double>(), 121.0);
}

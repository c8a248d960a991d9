// The installed tree, as `cmake --install build --prefix DIR` lays it out: the program runs from
// there and finds its data (skins, demo, icons, help page) beside it, or the folder its settings
// remember; the desktop entry validates, the MIME package names both file types, the icons are
// in the hicolor theme and the manual page renders without a warning.
#include "tests/app/composer_session.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A program of the system, by its name; empty when none of the usual folders holds it.
std::string systemTool(const char* name)
{
    for (const char* folder : {"/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"}) {
        const std::string path = std::string(folder) + "/" + name;
        if (access(path.c_str(), X_OK) == 0)
            return path;
    }
    return {};
}

class InstalledTree : public ComposerSession {
protected:
    void SetUp() override
    {
        const ProgramResult r = runProgram(CMAKE_COMMAND, {"--install", BUILD_DIR, "--prefix", prefix().string()});
        ASSERT_EQ(r.status, 0) << r.out << r.err;
    }
    fs::path prefix() const { return folder.path("prefix"); }
    std::string installed(const std::string& part) const { return (prefix() / part).string(); }
    // Runs a tool of the system (tools/debian-packages.txt installs it).
    ProgramResult tool(const char* name, const std::vector<std::string>& args, const RunOptions& options = {}) const
    {
        const std::string path = systemTool(name);
        EXPECT_FALSE(path.empty()) << name << " is not installed (tools/install-deps.sh installs it)";
        return path.empty() ? ProgramResult{} : runProgram(path, args, options);
    }
};

TEST_F(InstalledTree, TheProgramRunsFromThereAndFindsItsData)
{
    const std::string velotune = installed("bin/velotune");
    ProgramResult r = runProgram(velotune, {"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, runVelotune({"--version"}).out);
    RunOptions home;
    home.environment = {"HOME=" + this->home()};
    r = runProgram(velotune, {"info", installed("share/velotune/demo/zzzDemo.vlu")}, home);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Duration: "), std::string::npos) << r.out;

    // A first start: the skin, the icon and the demo from share/velotune; Help hands over the
    // installed page.
    const std::string opener = folder.write("opener/xdg-open", "#!/bin/sh\necho \"$@\" > \"" + folder.path("record") + "\"\n");
    chmod(opener.c_str(), 0755);
    const std::string script = folder.write("installed.txt", "command 40028\nkey Escape\n");
    RunOptions options;
    options.environment = environment(script);
    options.environment.push_back("PATH=" + folder.path("opener") + ":/usr/bin:/bin");
    r = runProgram(velotune, {}, options);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_TRUE(inOrder(r.out, {"icon " + installed("share/velotune/icons/velotune-48.png"), "loaded " + demoSong()}));
    EXPECT_EQ(fileContent(folder.path("record")), installed("share/velotune/help/index.html") + "\n");
    for (const char* part : {"help/index.html", "help/images/main_screen.png"})
        EXPECT_EQ(fileContent(installed("share/velotune/") + part), fileContent(std::string(SOURCE_DIR) + "/data/" + part))
            << part;
    EXPECT_NE(fileContent(settingsFile()).find("InstallDir=" + installed("share/velotune") + "\n"), std::string::npos);

    // Moved away from its data, the program uses the folder the settings remember...
    fs::rename(prefix() / "bin", folder.path("elsewhere"));
    const std::string moved = folder.path("elsewhere/velotune");
    r = runProgram(moved, {}, options);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(hasLine(r.out, "loaded " + demoSong()));
    // ...and without that, says what is missing.
    fs::remove(settingsFile());
    r = runProgram(moved, {}, options);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("velotune: the program's data (share/velotune with its Skins folder) is not beside it"),
              std::string::npos)
        << r.err;
}

TEST_F(InstalledTree, TheDesktopEntryOpensSongsAndValidates)
{
    const std::string entry = installed("share/applications/velotune.desktop");
    const ProgramResult r = tool("desktop-file-validate", {entry});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out + r.err, "");
    const std::string text = fileContent(entry);
    for (const char* line : {"Exec=velotune %f\n", "Icon=velotune\n",
                             "MimeType=application/x-velotune-song;application/x-velotune-template;\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line;
}

TEST_F(InstalledTree, TheMimePackageNamesSongsAndTemplates)
{
    const std::string package = installed("share/mime/packages/velotune.xml");
    ProgramResult r = tool("xmllint", {"--noout", package});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The desktop's own compiler of MIME packages takes it and maps both patterns.
    r = tool("update-mime-database", {installed("share/mime")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string globs = fileContent(installed("share/mime/globs2"));
    EXPECT_NE(globs.find(":application/x-velotune-song:*.vlu\n"), std::string::npos) << globs;
    EXPECT_NE(globs.find(":application/x-velotune-template:*.vlt\n"), std::string::npos) << globs;
}

TEST_F(InstalledTree, TheIconsAreInTheHicolorTheme)
{
    for (const char* size : {"16", "32", "48", "256"}) {
        const std::string icon = installed("share/icons/hicolor/" + std::string(size) + "x" + size + "/apps/velotune.png");
        EXPECT_EQ(fileContent(icon), fileContent(std::string(SOURCE_DIR) + "/data/icons/velotune-" + size + ".png"))
            << icon;
    }
}

TEST_F(InstalledTree, TheManualPageRendersWithoutWarnings)
{
    const std::string page = installed("share/man/man1/velotune.1");
    RunOptions options;
    options.environment = {"MANWIDTH=80", "LC_ALL=C.UTF-8", "MANPAGER=cat", "PAGER=cat"};
    ProgramResult r = tool("man", {"--warnings", "-E", "UTF-8", "-l", page}, options);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    const std::string version = runVelotune({"--version"}).out;
    EXPECT_NE(r.out.find(version.substr(0, version.size() - 1)), std::string::npos) << "the version is not shown";
    for (const char* part : {"SYNOPSIS", "velotune render SONG.vlu", "velotune play", "velotune info", "velotune build",
                             "Ctrl+S", "EXIT STATUS", "FILES"})
        EXPECT_NE(r.out.find(part), std::string::npos) << part;
    // Every option each tool's --help names is in the page's source.
    std::string source = fileContent(page);
    for (std::size_t at = 0; (at = source.find("\\-", at)) != std::string::npos;)
        source.replace(at, 2, "-");
    for (const char* command : {"render", "play", "info", "build"}) {
        const std::string help = runVelotune({command, "--help"}).out;
        const std::regex option("--[a-z]+");
        for (auto it = std::sregex_iterator(help.begin(), help.end(), option); it != std::sregex_iterator(); ++it)
            EXPECT_NE(source.find(it->str()), std::string::npos) << command << " " << it->str();
    }
    r = tool("groff", {"-man", "-ww", "-z", page});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    // The name line that man-db's index (whatis, apropos) reads.
    r = tool("lexgrog", {page});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("velotune - pattern-based sample composer"), std::string::npos) << r.out;
}

} // namespace

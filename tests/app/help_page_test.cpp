// The help page in data/help: what the generator (tools/help) makes from the screens listed in
// tools/help/CMakeLists.txt, byte for byte; every link and picture of it leads somewhere.
#include "tests/support/run_program.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

const fs::path committed = fs::path(SOURCE_DIR) / "data/help";

// A file that cannot be opened reads as an empty string, with no error. Callers that must tell a
// missing file from a matching one have to check for that themselves.
std::string content(const fs::path& path)
{
    // Binary mode keeps the bytes as they are on disk, which the comparisons and the PNG files
    // need.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Splits HELP_IMAGES at each '|', keeping its order: "a.png|b=c.png" gives "a.png" and "b=c.png".
// An empty list gives no entries.
std::vector<std::string> helpImages()
{
    std::vector<std::string> images;
    std::stringstream list(HELP_IMAGES);
    for (std::string image; std::getline(list, image, '|');)
        images.push_back(image);
    return images;
}

// Every file below the folder, by its relative path, with its bytes.
std::map<std::string, std::string> files(const fs::path& folder)
{
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            found[fs::relative(entry.path(), folder).string()] = content(entry.path());
    return found;
}

// The values of the page's attributes of these names ("href|src").
std::vector<std::string> attributes(const std::string& page, const std::string& names)
{
    std::vector<std::string> found;
    // The names sit in a non-capturing group, so group 1 is the value whichever name matched:
    // "href|src" on href="#tool-play" gives "#tool-play". Only double-quoted values match.
    const std::regex attribute("\\b(?:" + names + ")=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), attribute); it != std::sregex_iterator(); ++it)
        found.push_back((*it)[1]);
    return found;
}

TEST(HelpPage, TheCommittedPageIsWhatTheGeneratorMakes)
{
    TempFolder folder;
    std::vector<std::string> args{folder.path("help")};
    for (const std::string& image : helpImages())
        args.push_back(image);
    const ProgramResult r = runProgram(MAKE_HELP, args);
    // Stops here on failure, because walking an output folder that was never made would throw.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto made = files(folder.path("help"));
    const auto there = files(committed);
    // Equal counts, together with each made name being found below, mean the same set of files.
    // Without this check a leftover file in data/help would go unnoticed, as the loop walks only
    // the made ones.
    ASSERT_EQ(made.size(), there.size());
    for (const auto& [name, bytes] : made) {
        ASSERT_TRUE(there.contains(name)) << name << " is not in data/help: build the target help-content";
        // Compared inside EXPECT_TRUE so that a mismatch prints the message and not the bytes of
        // both files.
        EXPECT_TRUE(there.at(name) == bytes) << "data/help/" << name << " is not what make_help makes: build help-content";
    }
}

TEST(HelpPage, EveryLinkAndPictureLeadsSomewhere)
{
    const std::string page = content(committed / "index.html");
    // A missing page reads as empty and would leave the loop below with no links to check.
    ASSERT_FALSE(page.empty());
    const std::vector<std::string> idList = attributes(page, "id");
    const std::set<std::string> anchors(idList.begin(), idList.end());
    const std::vector<std::string> found = attributes(page, "href|src");
    std::set<std::string> pictures;
    for (const std::string& target : found) {
        // The page stands alone: nothing outside the help folder.
        ASSERT_EQ(target.find(':'), std::string::npos) << target;
        // "index.html#tool-play" splits at 10 into the file "index.html" and the anchor
        // "tool-play"; "#tool-play" leaves the file empty. Without a '#', substr up to npos keeps
        // the whole target.
        const std::size_t hash = target.find('#');
        const std::string file = target.substr(0, hash);
        if (!file.empty()) {
            EXPECT_TRUE(fs::is_regular_file(committed / file)) << target << " is not there";
            // The existence check alone would accept a path that climbs out of the help folder to
            // a real file.
            EXPECT_EQ(file.find(".."), std::string::npos) << target;
        }
        if (hash != std::string::npos) {
            // Anchors only within the page itself.
            EXPECT_TRUE(file.empty() || file == "index.html") << target;
            EXPECT_TRUE(anchors.contains(target.substr(hash + 1))) << target << ": no such anchor";
        }
        if (file.starts_with("images/"))
            pictures.insert(fs::path(file).filename().string());
    }
    // Every screen given and every tool is on the page.
    for (const std::string& image : helpImages()) {
        // NAME=PATH gives the picture its name.
        const std::size_t named = image.find('=');
        // The '=' counts only when it comes before the first '/': "about=/x/stray.png" has them at
        // 5 and 6 and gives "about.png", while "/a=b/c.png" gives "c.png". With no '/' at all,
        // find returns npos, which is larger, so the name still counts.
        const std::string name = named != std::string::npos && image.find('/') > named
                                     ? image.substr(0, named) + ".png"
                                     : fs::path(image).filename().string();
        EXPECT_TRUE(pictures.contains(name)) << image << " is not shown";
    }
    for (const char* tool : {"tool-render", "tool-play", "tool-info", "tool-build"})
        EXPECT_TRUE(anchors.contains(tool)) << tool;
}

TEST(HelpPage, APictureIsKnownByItsFileNameOrTheNameGivenBeforeIt)
{
    TempFolder folder;
    const std::string stray = folder.path("stray.png");
    fs::copy_file(std::string(SOURCE_DIR) + "/tests/app/golden/main_screen.png", stray);
    const std::string refused = ": the page has no place for this picture (help_text.cpp lists them)\n";
    // The same picture goes in each time and only its naming differs, so the outcome depends on
    // the name alone.
    const struct {
        std::string arg;
        int status;
        std::string err;
    } cases[] = {
        {stray, 1, "make_help: " + stray + refused},
        {"nowhere=" + stray, 1, "make_help: " + stray + refused},
        {"about=" + stray, 0, ""},
    };
    for (const auto& c : cases) {
        // The index comes from the element's address, so c must stay a reference into the array.
        // The accepted case is third and writes to "help-2", which the checks after the loop read;
        // reordering the cases means changing those paths too.
        const std::string out = folder.path("help-" + std::to_string(&c - cases));
        const ProgramResult r = runProgram(MAKE_HELP, {out, c.arg});
        EXPECT_EQ(r.status, c.status) << c.arg;
        EXPECT_EQ(r.err, c.err) << c.arg;
        // A refused run must leave no page behind.
        EXPECT_EQ(fs::exists(out + "/index.html"), c.status == 0) << c.arg;
    }
    EXPECT_EQ(content(folder.path("help-2/images/about.png")), content(stray));
    EXPECT_NE(content(folder.path("help-2/index.html")).find("src=\"images/about.png\""), std::string::npos);
}

} // namespace

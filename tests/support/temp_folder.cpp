/*
 * Makes a uniquely named folder, writes and reads files in it by relative name, and deletes the
 * whole tree on destruction.
 */
#include "tests/support/temp_folder.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

TempFolder::TempFolder()
{
    // A writable array, because mkdtemp replaces the X characters in place.
    char name[] = "/tmp/velotune-test-XXXXXX";
    if (!mkdtemp(name))
        throw std::runtime_error("no temporary folder");
    root = name;
}

TempFolder::~TempFolder()
{
    // With an error_code a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& content) const
{
    const std::filesystem::path file = root / name;
    // Lets name hold subfolders, as in "a/b.txt".
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
    return file.string();
}

std::string TempFolder::read(const std::string& name) const
{
    std::ifstream in(root / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

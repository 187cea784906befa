// Directories read one name at a time, and the rename that never replaces.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <string>

#include "platform/directory.h"
#include "support/env_guard.h"
#include "support/read_file.h"
#include "support/scratch_dir.h"

namespace
{

// Reads a directory to its end into a map, so a comparison does not depend on the order in which
// the system lists the names. The final error is stored only if the directory could be opened.
std::map<std::string, PathKind> Names(const std::string &path, int32_t *finalError)
{
    std::map<std::string, PathKind> names;
    // Starts at -1, so a 0 at the end must have come from the reader.
    int32_t error = -1;
    DirectoryReader *reader = OpenDirectory(path.c_str(), &error);
    EXPECT_NE(reader, nullptr) << error;
    if (reader == nullptr)
        return names;
    const char *name = nullptr;
    PathKind kind = PathKind::Missing;
    // False means either the end or a failure, and only the error tells them apart. The key is a
    // std::string with its own copy of the name, so the pointer is not needed after the next call.
    while (NextDirectoryName(reader, &name, &kind, &error))
        names[name] = kind;
    *finalError = error;
    CloseDirectory(reader);
    return names;
}

TEST(Directory, EachNameWithWhatItNamesLinksFollowed)
{
    testsupport::ScratchDir dir("tw-dir");
    dir.write("file", "x");
    // Also makes "folder". Its inner file must not turn up in the listing, which covers one level.
    dir.write("folder/inner", "y");
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
    // A relative target counts from the link's own directory, so these links work whatever the
    // current directory is.
    ASSERT_EQ(symlink("folder", dir.file("to-folder").c_str()), 0);
    ASSERT_EQ(symlink("file", dir.file("to-file").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", dir.file("dangling").c_str()), 0);
    int32_t error = -1;
    const auto names = Names(dir.path(), &error);
    EXPECT_EQ(error, 0);
    const std::map<std::string, PathKind> expected = {
        {"file", PathKind::File},           {"folder", PathKind::Directory}, {"pipe", PathKind::Other},
        {"to-folder", PathKind::Directory}, {"to-file", PathKind::File},     {"dangling", PathKind::Missing},
    };
    EXPECT_EQ(names, expected);
}

TEST(Directory, OpenFailuresGiveTheirCode)
{
    testsupport::ScratchDir dir("tw-dir");
    dir.write("file", "x");
    const std::pair<std::string, int32_t> cases[] = {
        {dir.file("none"), ENOENT},
        {dir.file("file"), ENOTDIR},
        {"~/" + std::string(5000, 'x'), ENAMETOOLONG},
    };
    for (const auto &[path, code] : cases) {
        // Reset to 0 for each path, so the expected code cannot be left over from the row before.
        int32_t error = 0;
        EXPECT_EQ(OpenDirectory(path.c_str(), &error), nullptr) << path;
        EXPECT_EQ(error, code) << path;
    }
    // Closing a null reader is allowed, so a caller may close without asking whether the open
    // succeeded.
    CloseDirectory(nullptr);
}

TEST(Directory, HomeIsExpanded)
{
    testsupport::ScratchDir dir("tw-dir");
    dir.write("db/rock/0a0b0c02", "x");
    testsupport::EnvGuard env;
    env.set("HOME", dir.path().c_str());
    int32_t error = -1;
    EXPECT_EQ(Names("~/db/rock", &error).count("0a0b0c02"), 1u);
}

TEST(RenameWithoutReplacing, MovesOnlyWhereNothingIs)
{
    testsupport::ScratchDir dir("tw-dir");
    // "Rock" and "rock" are two directories here, so the test needs a file system that tells upper
    // from lower case.
    dir.write("Rock/a", "moved");
    dir.write("Rock/b", "stays");
    dir.write("rock/b", "was there");

    EXPECT_EQ(RenameWithoutReplacing(dir.file("Rock/a").c_str(), dir.file("rock/a").c_str()), 0);
    EXPECT_EQ(testsupport::ReadFile(dir.file("rock/a")), "moved");
    EXPECT_NE(access(dir.file("Rock/a").c_str(), F_OK), 0);

    // The result is the error code itself, not -1 with errno. After EEXIST both files must still
    // have their own text: nothing was replaced and nothing was removed.
    EXPECT_EQ(RenameWithoutReplacing(dir.file("Rock/b").c_str(), dir.file("rock/b").c_str()), EEXIST);
    EXPECT_EQ(testsupport::ReadFile(dir.file("rock/b")), "was there");
    EXPECT_EQ(testsupport::ReadFile(dir.file("Rock/b")), "stays");

    EXPECT_EQ(RenameWithoutReplacing(dir.file("Rock/none").c_str(), dir.file("rock/none").c_str()), ENOENT);
    EXPECT_EQ(RenameWithoutReplacing(nullptr, dir.file("rock/x").c_str()), EINVAL);
}

} // namespace

// Where settings are kept (the XDG configuration directories), what a path
// names, and the name behind a lock.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/config_dirs.h"
#include "platform/dos.h"
#include "support/base_fixture.h"
#include "support/env_guard.h"

namespace
{

using Strings = std::vector<std::string>;

// One environment and the list it must give. The order of the expected entries counts, as the
// vectors are compared element by element.
struct ConfigDirsCase {
    const char *name;
    const char *configHome; // null: unset
    const char *configDirs; // null: unset
    Strings expected;
};

// HOME is /home/u for every row. ":/a::/b:" splits into five entries, three of them empty, which
// leaves /a and /b. A list with only relative entries, "x:y", leaves the user's directory alone
// and does not bring back the default /etc/xdg.
const ConfigDirsCase kConfigDirs[] = {
    {"defaults", nullptr, nullptr, {"/home/u/.config", "/etc/xdg"}},
    {"empty values are the defaults", "", "", {"/home/u/.config", "/etc/xdg"}},
    {"both set", "/cfg", "/a:/b", {"/cfg", "/a", "/b"}},
    {"empty entries are skipped", "/cfg", ":/a::/b:", {"/cfg", "/a", "/b"}},
    {"relative entries are ignored", "/cfg", "rel:/a:./b", {"/cfg", "/a"}},
    {"a relative home is ignored: the default stands", "cfg", "/a", {"/home/u/.config", "/a"}},
    {"only relative system entries: none", "/cfg", "x:y", {"/cfg"}},
};

TEST(ConfigDirectories, TheUsersDirectoryComesFirstThenEachSystemEntry)
{
    for (const ConfigDirsCase &c : kConfigDirs) {
        SCOPED_TRACE(c.name);
        testsupport::EnvGuard env;
        // The default for the user's directory is built from HOME, so it needs a known value
        // before the call.
        env.set("HOME", "/home/u");
        env.set("XDG_CONFIG_HOME", c.configHome);
        env.set("XDG_CONFIG_DIRS", c.configDirs);
        EXPECT_EQ(ConfigDirectories(), c.expected);
    }
}

TEST(ConfigDirectories, EveryCallReadsTheEnvironmentAgain)
{
    testsupport::EnvGuard env;
    env.set("XDG_CONFIG_HOME", "/first");
    env.set("XDG_CONFIG_DIRS", "/s");
    EXPECT_EQ(ConfigDirectories(), (Strings{"/first", "/s"}));
    // Changed between two calls in the same process: a list remembered from the first call would
    // still begin with /first.
    setenv("XDG_CONFIG_HOME", "/second", 1);
    EXPECT_EQ(ConfigDirectories(), (Strings{"/second", "/s"}));
}

TEST(KindOfPath, TellsFilesDirectoriesAndDevicesApart)
{
    basetest::ScratchDir scratch;
    const std::string file = scratch.write("disc.toc", "1 1 500 150\n");
    const std::string fifo = scratch.file("fifo");
    // A FIFO exists but is neither a file, a directory nor a device, so it stands for the kind
    // Other.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_symlink(file, scratch.file("link.toc"));
    // A symbolic link may be made to a target that does not exist; following it then finds
    // nothing, which counts as Missing.
    std::filesystem::create_symlink(scratch.file("gone"), scratch.file("dangling"));
    struct Case {
        std::string path;
        PathKind kind;
    };
    const Case cases[] = {
        {file, PathKind::File},
        {scratch.file("link.toc"), PathKind::File}, // links are followed
        {scratch.path(), PathKind::Directory},
        {"/dev/null", PathKind::Device},
        {fifo, PathKind::Other},
        {scratch.file("missing"), PathKind::Missing},
        {scratch.file("dangling"), PathKind::Missing},
        {file + "/below-a-file", PathKind::Missing},
        {"", PathKind::Missing},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(KindOfPath(c.path.c_str()), c.kind);
    }
    // Null is checked apart from the table, whose rows hold std::string and cannot be built from a
    // null pointer.
    EXPECT_EQ(KindOfPath(nullptr), PathKind::Missing);

    testsupport::EnvGuard env;
    // From here "~/disc.toc" means the file written at the top of the test, so the answer File
    // shows that the tilde was expanded.
    env.set("HOME", scratch.path().c_str());
    EXPECT_EQ(KindOfPath("~/disc.toc"), PathKind::File);
}

TEST(NameFromLock, GivesTheFullPathAndStaysInItsBuffer)
{
    basetest::ScratchDir scratch;
    // The scratch path may itself lead through a symbolic link, so the name is compared with the
    // resolved path.
    const std::string real = std::filesystem::canonical(scratch.path()).string();
    BPTR lock = Lock(scratch.path().c_str(), SHARED_LOCK);
    ASSERT_NE(lock, nullptr);
    char name[4096];
    ASSERT_TRUE(NameFromLock(lock, name, sizeof name));
    EXPECT_EQ(std::string(name), real);

    // No room for the terminating NUL: refused and empty, never a cut path.
    std::vector<char> small(real.size(), 'x');
    // The buffer holds exactly the path's characters and is one byte short for the NUL. It was
    // filled with 'x', so a NUL at the front must have been written by the call.
    EXPECT_FALSE(NameFromLock(lock, small.data(), static_cast<uint32_t>(small.size())));
    EXPECT_EQ(small[0], '\0');
    std::vector<char> fits(real.size() + 1, 'x');
    ASSERT_TRUE(NameFromLock(lock, fits.data(), static_cast<uint32_t>(fits.size())));
    EXPECT_EQ(std::string(fits.data()), real);
    UnLock(lock);

    // The buffer still holds the path from the first call, so this also shows that a null lock
    // empties it.
    EXPECT_FALSE(NameFromLock(nullptr, name, sizeof name));
    EXPECT_EQ(name[0], '\0');
}

} // namespace

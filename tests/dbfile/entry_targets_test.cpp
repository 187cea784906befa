// What a save may replace: nothing but a regular file the user may write,
// which keeps its owner and mode; and the temporaries a killed save left.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "support/hang_guard.h"
#include "support/writer_fixture.h"

namespace
{

constexpr const char *kOlder = "an older entry\n";

// Writes the entry to name in directory, from a child that runs as nobody
// when this test runs as root (root may write what the user may not): the
// result code. The child works in the directory itself, so that the
// directories above it need not let nobody through.
int32_t WriteAsAnotherUser(const std::filesystem::path &directory, const char *name)
{
    const pid_t child = fork();
    if (child == 0) {
        if (chdir(directory.c_str()) != 0)
            _exit(254);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(255);
        char path[256];
        StringNCopy(path, name, sizeof path);
        std::freopen("/dev/null", "w", stderr);
        _exit(static_cast<int>(writeDataBaseFile(path)) & 0xff);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct NodeCase {
    const char *name;
    bool (*make)(const char *path);
    mode_t type;
};

bool MakeFifo(const char *path)
{
    return mkfifo(path, 0600) == 0;
}

bool MakeSocket(const char *path)
{
    sockaddr_un address{};
    if (std::strlen(path) >= sizeof address.sun_path)
        return false;
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
    const bool made = fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        close(fd);
    return made;
}

bool MakeNullDevice(const char *path)
{
    return mknod(path, S_IFCHR | 0666, makedev(1, 3)) == 0;
}

class NodeTarget : public EntryFileTest, public ::testing::WithParamInterface<NodeCase>
{
};

TEST_P(NodeTarget, IsRefusedAsAnOpenFailureAndLeftAsItWas)
{
    const NodeCase &row = GetParam();
    testsupport::HangGuard guard;
    SetUpThreeTrackExample();
    const std::string node = Path("node");
    if (!row.make(node.c_str()))
        GTEST_SKIP() << "cannot make a " << row.name << " here (" << std::strerror(errno) << ")";
    std::string path = node;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(CheckEntryTarget(path.data()), EINVAL);
    EXPECT_EQ(writeDataBaseFile(path.data()), EINVAL) << "the writer refuses it too";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "File I/O ERROR #" + std::to_string(EINVAL) + "! (" + std::strerror(EINVAL) +
                  ")\nFile I/O ERROR #" + std::to_string(EINVAL) + "! (" + std::strerror(EINVAL) + ")\n");
    struct stat st {
    };
    ASSERT_EQ(lstat(node.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, row.type);
    EXPECT_EQ(Names(scratch), std::set<std::string>{"node"}) << "no temporary file is left";
}

INSTANTIATE_TEST_SUITE_P(Nodes, NodeTarget,
                         ::testing::Values(NodeCase{"Fifo", MakeFifo, S_IFIFO},
                                           NodeCase{"Socket", MakeSocket, S_IFSOCK},
                                           NodeCase{"CharacterDevice", MakeNullDevice, S_IFCHR}),
                         [](const auto &row) { return std::string(row.param.name); });

TEST_F(EntryFileTest, AnEntryTheUserMayNotWriteIsAnOpenFailure)
{
    SetUpThreeTrackExample();
    ASSERT_EQ(chmod(scratch.c_str(), 0777), 0);
    // Read-only for everyone, and one that belongs to somebody else.
    std::ofstream(Path("readonly")) << kOlder;
    ASSERT_EQ(chmod(Path("readonly").c_str(), 0444), 0);
    std::ofstream(Path("theirs")) << kOlder;
    ASSERT_EQ(chmod(Path("theirs").c_str(), 0644), 0);
    const bool theirsIsForeign = geteuid() == 0; // root owns it, the child is nobody

    EXPECT_EQ(WriteAsAnotherUser(scratch, "readonly"), EACCES);
    EXPECT_EQ(ReadFile(Path("readonly")), kOlder);
    if (theirsIsForeign) {
        EXPECT_EQ(WriteAsAnotherUser(scratch, "theirs"), EACCES);
        EXPECT_EQ(ReadFile(Path("theirs")), kOlder);
        struct stat st {
        };
        ASSERT_EQ(stat(Path("theirs").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, 0u) << "the owner is unchanged";
    }
    EXPECT_EQ(Names(scratch), (std::set<std::string>{"readonly", "theirs"}));
}

TEST_F(EntryFileTest, AReplacedEntryKeepsItsModeAndOwner)
{
    SetUpThreeTrackExample();
    const std::string target = Path("13029403");
    std::ofstream(target) << kOlder;
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    const bool mayGiveAway = geteuid() == 0;
    if (mayGiveAway) {
        ASSERT_EQ(chown(target.c_str(), 4321, 4322), 0);
    }
    std::string path = target;
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    struct stat st {
    };
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_NE(ReadFile(target), kOlder);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    if (mayGiveAway) {
        EXPECT_EQ(st.st_uid, 4321u);
        EXPECT_EQ(st.st_gid, 4322u);
    }
}

// A save killed mid-write leaves its temporary ".<name>.XXXXXX". The next
// save of the same entry removes those no running save holds, and nothing
// else.
TEST_F(EntryFileTest, TheNextSaveRemovesTemporariesOfEndedSaves)
{
    SetUpThreeTrackExample();
    const std::string target = Path("13029403");
    // One left by a killed save of this process's own making.
    const pid_t child = fork();
    if (child == 0) {
        FileReplacement *replacement = BeginFileReplacement(target.c_str());
        std::fputs("half an entry", FileReplacementStream(replacement));
        std::fflush(FileReplacementStream(replacement));
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(Names(scratch).size(), 1u);
    const std::string killed = *Names(scratch).begin();
    EXPECT_EQ(killed.rfind(".13029403.", 0), 0u) << killed;
    // A stale one without a lock, one that a running save holds, and others'.
    std::ofstream(Path(".13029403.AbCdEf")) << "stale";
    std::ofstream(Path(".13029403.HeLdIt")) << "held";
    std::ofstream(Path(".12345678.AbCdEf")) << "another entry's";
    std::ofstream(Path(".13029403.toolong")) << "no temporary";
    const int held = open(Path(".13029403.HeLdIt").c_str(), O_RDONLY);
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    std::string path = target;
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    close(held);
    EXPECT_EQ(Names(scratch), (std::set<std::string>{"13029403", ".13029403.HeLdIt", ".12345678.AbCdEf",
                                                     ".13029403.toolong"}));
}

} // namespace

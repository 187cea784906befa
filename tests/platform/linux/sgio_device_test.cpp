// The SG_IO backend against a fake kernel: what goes into the ioctl, what
// comes back into the command record, which names it takes and how it refuses.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/devices.h"
#include "platform/exec.h"
#include "platform/linux/sgio_device.h"
#include "platform/scsidisk.h"
#include "support/scratch_dir.h"

namespace
{

// Names each parameterised case after its row.
struct RowName {
    // A template, so one functor serves each table whose rows have a name member. GoogleTest needs
    // these names to be unique within a suite and made of letters, digits and underscores.
    template <class Param> std::string operator()(const testing::TestParamInfo<Param> &row) const
    {
        return row.param.name;
    }
};

// ---- Exchange parameters ------------------------------------------------------

struct DirectionCase {
    const char *name;
    uint8_t flags;
    // Kept apart from length so that a row can give a length without a buffer, or a buffer with
    // length zero.
    bool withData;
    uint32_t length;
    int expected;
};

// Data moves only when there is both a buffer and a non-zero length; otherwise the direction is
// NONE whatever the flags say. With data, SCSIF_READ decides: if it is not set the transfer is a
// write, as the row with autosense alone shows.
const DirectionCase kDirectionCases[] = {
    {"ReadWithData", SCSIF_READ, true, 255, SG_DXFER_FROM_DEV},
    {"ReadAutosenseWithData", SCSIF_READ | SCSIF_AUTOSENSE, true, 804, SG_DXFER_FROM_DEV},
    {"ReadWithoutBuffer", SCSIF_READ | SCSIF_AUTOSENSE, false, 0, SG_DXFER_NONE},
    {"ReadBufferOfLengthZero", SCSIF_READ | SCSIF_AUTOSENSE, true, 0, SG_DXFER_NONE},
    {"LengthWithoutBuffer", SCSIF_READ, false, 255, SG_DXFER_NONE},
    {"WriteWithData", SCSIF_WRITE, true, 16, SG_DXFER_TO_DEV},
    {"AutosenseOnlyIsWrite", SCSIF_AUTOSENSE, true, 16, SG_DXFER_TO_DEV},
    {"WriteWithoutData", SCSIF_WRITE, false, 0, SG_DXFER_NONE},
};

class SgioDirectionTest : public testing::TestWithParam<DirectionCase>
{
};

TEST_P(SgioDirectionTest, FollowsFlagsAndLength)
{
    // Four bytes are enough even for the row with length 804, since the direction depends on
    // whether there is a buffer and not on its contents.
    uint8_t buffer[4] = {};
    const DirectionCase &c = GetParam();
    EXPECT_EQ(SgioDirection(c.flags, c.withData ? buffer : nullptr, c.length), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SgioDirectionTest, testing::ValuesIn(kDirectionCases), RowName{});

struct TimeoutCase {
    const char *name;
    std::vector<uint8_t> command;
    uint32_t expectedMs;
};

// The operation code is byte 0 of each command. Moving a tray (0x1B) gets a minute and reading the
// table of contents (0x43) half a minute, because the disc may have to spin up first. The other
// three commands get ten seconds.
const TimeoutCase kTimeoutCases[] = {
    {"StartStopUnitWaitsForTheTray", {0x1B, 0, 0, 0, 0x02, 0}, 60'000},
    {"ReadTocWaitsForSpinUp", {0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, 30'000},
    {"InquiryIsShort", {0x12, 0, 0, 0, 0x28, 0}, 10'000},
    {"TestUnitReadyIsShort", {0, 0, 0, 0, 0, 0}, 10'000},
    {"ReadCapacityIsShort", {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 10'000},
};

class SgioTimeoutTest : public testing::TestWithParam<TimeoutCase>
{
};

TEST_P(SgioTimeoutTest, IsBoundedPerCommand)
{
    const TimeoutCase &c = GetParam();
    EXPECT_EQ(SgioTimeoutMs(c.command.data(), static_cast<uint16_t>(c.command.size())), c.expectedMs);
}

INSTANTIATE_TEST_SUITE_P(Cases, SgioTimeoutTest, testing::ValuesIn(kTimeoutCases), RowName{});

struct CarriedCase {
    const char *name;
    std::vector<uint8_t> command;
    std::vector<uint8_t> replyHead; // first reply bytes; the rest of the buffer is 0
    uint32_t length;
    // The number of requested bytes the kernel says were not transferred. Drivers can report
    // nonsense, so the rows include a negative value and one larger than length.
    int32_t resid;
    uint32_t expected;
};

// How the replies give their own size: INQUIRY is byte 4 plus 5, so 0x1F gives 31 + 5 = 36, and
// 0x5B gives 96, cut to the 0x28 = 40 bytes the command allowed. READ TOC is the big-endian word
// at 0 plus 2, so 0x0012 gives 20, and 0xFFFF must not wrap but be cut to 0x0324 = 804. READ
// SUB-CHANNEL is the word at 2 plus 4, so 20 gives 24. REQUEST SENSE is byte 7 plus 8, so 0x0A
// gives 18.
const CarriedCase kCarriedCases[] = {
    // Residual 0 although the drive sent less: the reply's own length wins.
    {"InquiryOwnLengthBeatsZeroResidual",
     {0x12, 0, 0, 0, 0x28, 0},
     {0x05, 0x80, 0x05, 0x32, 0x1F},
     255,
     0,
     36},
    {"InquiryCutToAllocationLength", {0x12, 0, 0, 0, 0x28, 0}, {0x05, 0x80, 0x05, 0x32, 0x5B}, 255, 0, 40},
    {"InquiryHonestResidual", {0x12, 0, 0, 0, 0x28, 0}, {0x05, 0x80, 0x05, 0x32, 0x5B}, 255, 235, 20},
    {"ReadTocOneTrack", {0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, {0x00, 0x12, 0x01, 0x01}, 804, 0, 20},
    {"ReadTocClaimingMoreThanAllocated",
     {0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0},
     {0xFF, 0xFF},
     804,
     0,
     804},
    {"ReadTocShorterThanItsHeader", {0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, {0x00, 0x12}, 804, 803, 1},
    {"ReadSubChannelCatalogueNumber", {0x42, 0, 0x40, 0x02, 0, 0, 0, 0, 24, 0}, {0, 0x15, 0, 20}, 255, 0, 24},
    {"ReadSubChannelHeaderAlone", {0x42, 0, 0x00, 0x02, 0, 0, 0, 0, 24, 0}, {0, 0x15, 0, 0}, 255, 0, 4},
    {"ReadSubChannelCutToAllocation", {0x42, 0, 0x40, 0x02, 0, 0, 0, 0, 4, 0}, {0, 0x15, 0, 20}, 255, 0, 4},
    {"ReadCapacityIsEightBytes", {0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 255, 0, 8},
    {"TestUnitReadyCarriesNothing", {0, 0, 0, 0, 0, 0}, {}, 255, 0, 0},
    {"RequestSenseFixedFormat", {0x03, 0, 0, 0, 0xFF, 0}, {0x70, 0, 0x02, 0, 0, 0, 0, 0x0A}, 255, 0, 18},
    {"UnknownCommandTrustsResidual", {0xBE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 255, 100, 155},
    {"NegativeResidualMeansNothing", {0xBE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 64, -5, 64},
    {"ResidualBeyondLengthIsNothingCarried", {0xBE, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {}, 64, 500, 0},
};

class SgioCarriedTest : public testing::TestWithParam<CarriedCase>
{
};

// The expected count is the smallest of three limits: the length less a believable residual, the
// allocation length in the command, and the size the reply states. For the honest residual these
// are 255 - 235 = 20, 40 and 96, so 20 is right. With a residual of 803 out of 804 only one byte
// came, too few to hold the two-byte length field, so the answer is 1.
TEST_P(SgioCarriedTest, NeverExceedsWhatTheReplySays)
{
    const CarriedCase &c = GetParam();
    // The extra byte keeps data() pointing at real storage even for a row of length zero.
    std::vector<uint8_t> data(c.length + 1, 0);
    std::copy(c.replyHead.begin(), c.replyHead.end(), data.begin());
    EXPECT_EQ(SgioCarried(c.command.data(), static_cast<uint16_t>(c.command.size()), data.data(), c.length,
                          c.resid),
              c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SgioCarriedTest, testing::ValuesIn(kCarriedCases), RowName{});

// ---- Device names ---------------------------------------------------------------

struct PathCase {
    const char *name;
    const char *deviceName;
    uint32_t unit;
    const char *expected;
};

// A name containing a slash is used unchanged and its unit is ignored. Any other name stands for
// the optical drive with that unit number, so a1ide.device with unit 2 becomes /dev/sr2.
const PathCase kPathCases[] = {
    {"NodePathIgnoresUnit", "/dev/sr1", 3, "/dev/sr1"},
    {"LinkPathKeptAsGiven", "/dev/cdrom", 2, "/dev/cdrom"},
    {"GenericNodeKept", "/dev/sg4", 0, "/dev/sg4"},
    // A path names one node; a missing one must not open another drive.
    {"MissingPathKept", "/dev/sr9", 0, "/dev/sr9"},
    {"RelativePathKept", "./drive", 1, "./drive"},
    {"DeviceNameMapsToUnit", "a1ide.device", 2, "/dev/sr2"},
    {"OtherDeviceNameMapsToUnit", "scsi.device", 0, "/dev/sr0"},
    {"EmptyNameMapsToUnit", "", 1, "/dev/sr1"},
};

class SgioPathTest : public testing::TestWithParam<PathCase>
{
};

TEST_P(SgioPathTest, NamesTheNode)
{
    const PathCase &c = GetParam();
    EXPECT_EQ(SgioNodePath(c.deviceName, c.unit), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, SgioPathTest, testing::ValuesIn(kPathCases), RowName{});

// A scratch directory with a regular file in it, removed afterwards.
class ScratchDir : public testsupport::ScratchDir
{
  public:
    // The base class is constructed before file_, so the directory already exists when write puts
    // the file into it.
    ScratchDir() : testsupport::ScratchDir("sgio_test"), file_(write("disc.toc", "1 1 1000 150\n")) {}
    const std::string &dir() const { return path(); }
    const std::string &file() const { return file_; }

  private:
    std::string file_;
};

// Returns an empty string when /dev cannot be read or holds no block device, as in many
// containers; the caller must check for that.
std::string FirstBlockNode()
{
    DIR *dev = opendir("/dev");
    if (dev == nullptr)
        return {};
    std::string found;
    while (dirent *entry = readdir(dev)) {
        const std::string path = std::string("/dev/") + entry->d_name;
        struct stat st {
        };
        // lstat does not follow links, so a link to a drive is passed over and only a real node
        // counts.
        if (lstat(path.c_str(), &st) == 0 && S_ISBLK(st.st_mode)) {
            found = path;
            break;
        }
    }
    // The path was copied into a string, which matters because the directory entry is no longer
    // valid once the stream is closed.
    closedir(dev);
    return found;
}

// Accepting a name only settles which backend handles it. Missing paths and directories are taken
// here so that open can refuse them with a proper reason, while a regular file is left to the
// virtual drive.
TEST(SgioAccepts, TakesEverythingButDiscImages)
{
    ScratchDir scratch;
    struct Row {
        const char *name;
        std::string deviceName;
        bool expected;
    };
    const Row rows[] = {
        {"CharacterNode", "/dev/null", true},
        {"RegularFileIsForTheVirtualDrive", scratch.file(), false},
        {"DirectoryRefusedOnOpenInstead", scratch.dir(), true},
        {"MissingPathRefusedOnOpenInstead", scratch.dir() + "/sr0", true},
        {"DeviceName", "a1ide.device", true},
        {"OtherDeviceName", "scsi.device", true},
    };
    const DeviceBackend *backend = SgioBackend();
    ASSERT_NE(backend, nullptr);
    for (const Row &row : rows)
        EXPECT_EQ(backend->accepts(row.deviceName.c_str()), row.expected) << row.name;
    EXPECT_FALSE(backend->accepts(nullptr));

    const std::string block = FirstBlockNode();
    // The skip comes last so that the checks above have already run on a machine without block
    // devices.
    if (block.empty())
        GTEST_SKIP() << "no block device node in /dev to try";
    EXPECT_TRUE(backend->accepts(block.c_str())) << block;
}

// ---- A fake kernel behind the seam ------------------------------------------------

struct FakeKernel {
    std::vector<std::pair<std::string, int>> opens; // path and flags of each open
    int failReadWriteWith = 0;                      // errno for O_RDWR opens, 0: succeed
    int failReadOnlyWith = 0;
    // The default is a version that open accepts; a negative value makes the node refuse the
    // version query altogether.
    int version = 30536;
    // Stays -1 until an open succeeds, which tells the tests whether there is a descriptor to
    // check.
    int lastFd = -1;
    int sgioCalls = 0;
    sg_io_hdr_t seen{};                       // the header of the last SG_IO
    std::function<int(sg_io_hdr_t &)> answer; // plays the drive; returns 0 or -errno
};
// The replaced system calls are plain functions without a context argument, so they reach the
// running test's kernel through this pointer. It is set only between SetUp and TearDown.
FakeKernel *fake = nullptr;

// Logs each attempt before deciding its outcome, so refused opens are counted too.
int FakeOpen(const char *path, int flags)
{
    fake->opens.emplace_back(path, flags);
    // The access mode is a field of several bits, not a flag, so it has to be masked out before it
    // is compared.
    const int err = (flags & O_ACCMODE) == O_RDWR ? fake->failReadWriteWith : fake->failReadOnlyWith;
    if (err != 0) {
        errno = err;
        return -1;
    }
    // A real descriptor, so that the backend can close it in the normal way and FdIsOpen can tell
    // whether it did. Its own mode does not matter, because the ioctls are faked.
    fake->lastFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    return fake->lastFd;
}

int FakeIoctl(int, unsigned long request, void *argument)
{
    if (request == SG_GET_VERSION_NUM) {
        // Plays a node whose driver knows nothing of SG_IO: the version query fails with ENOTTY,
        // as it does on a terminal.
        if (fake->version < 0) {
            errno = ENOTTY;
            return -1;
        }
        *static_cast<int *>(argument) = fake->version;
        return 0;
    }
    if (request != SG_IO) {
        errno = ENOTTY;
        return -1;
    }
    auto &hdr = *static_cast<sg_io_hdr_t *>(argument);
    ++fake->sgioCalls;
    // Copied before answer runs, because answer writes results into the same header. The tests can
    // therefore check what the backend sent.
    fake->seen = hdr;
    // With no answer set, the exchange succeeds and the header stays just as the backend filled it
    // in.
    const int result = fake->answer ? fake->answer(hdr) : 0;
    // Turns the -errno convention of answer into that of a system call: -ENOMEM becomes a return
    // of -1 with errno set to ENOMEM.
    if (result < 0) {
        errno = -result;
        return -1;
    }
    return 0;
}

// fcntl fails on a closed descriptor. The system may give the same number to the next open, so ask
// straight after the close that is being tested.
bool FdIsOpen(int fd)
{
    return fd >= 0 && fcntl(fd, F_GETFD) != -1;
}

// Joins the request, the command record and its buffers to a fake kernel. A test normally calls
// Open, sets kernel.answer, calls Send, then compares kernel.seen with what went in and cmd with
// what came out.
class SgioFakeKernelTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        // The pointer must be set before the calls are replaced, since both fakes use it without
        // checking for null.
        fake = &kernel;
        SgioSetSystemCalls(FakeOpen, FakeIoctl);
        request.io_Message.mn_Length = sizeof(IOStdReq);
    }
    void TearDown() override
    {
        // A refused open and a finished close both leave io_Unit null, so a request is closed only
        // while it is really open.
        if (request.io_Unit != nullptr)
            SgioBackend()->close(&request);
        // Null puts the real system calls back, which the tests outside this fixture depend on.
        SgioSetSystemCalls(nullptr, nullptr);
        fake = nullptr;
    }

    int8_t Open(const char *name, uint32_t unit = 0) { return SgioBackend()->open(name, unit, &request); }

    // Sends a command the way the drive logic does: flags 3, the 20-byte
    // sense area, the 255-byte reply buffer unless told otherwise.
    int8_t Send(std::vector<uint8_t> block, uint8_t *data, uint32_t length)
    {
        // Kept in a member because scsi_Command points into it, and tests compare that address
        // after Send has returned.
        commandBlock = std::move(block);
        cmd.scsi_Data = data;
        cmd.scsi_Length = length;
        cmd.scsi_Command = commandBlock.data();
        cmd.scsi_CmdLength = static_cast<uint16_t>(commandBlock.size());
        cmd.scsi_Flags = SCSIF_READ | SCSIF_AUTOSENSE;
        cmd.scsi_SenseData = sense.data();
        cmd.scsi_SenseLength = static_cast<uint16_t>(sense.size());
        // scsi_Status and scsi_Actual are deliberately not cleared here: they still hold the last
        // command's values, so the backend has to overwrite them itself.
        cmd.scsi_SenseActual = 0;
        request.io_Command = HD_SCSICMD;
        request.io_Flags |= IOF_QUICK;
        request.io_Error = 0;
        request.io_Length = 30;
        request.io_Data = &cmd;
        SgioBackend()->beginIO(&request);
        // The error is read straight after beginIO, so the exchange must be complete by the time
        // that call returns.
        return request.io_Error;
    }

    FakeKernel kernel;
    IOStdReq request{};
    SCSICmd cmd{};
    std::vector<uint8_t> commandBlock;
    std::array<uint8_t, 20> sense{};
    std::array<uint8_t, 255> dataBuf{};
};

// What an empty drive answers, as measured on a real kernel.
const uint8_t kMediumNotPresent[18] = {0x70, 0, 0x02, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0x3A, 0x00, 0, 0, 0, 0};

// Plays a drive without a disc: the ioctl itself succeeds, and the refusal is in the check
// condition status 0x02 and the sense bytes. resid stays 0, as if the whole buffer had been
// filled, so the backend cannot trust it here.
int EmptyDrive(sg_io_hdr_t &hdr)
{
    hdr.status = 0x02;
    hdr.masked_status = 0x01;
    hdr.driver_status = 0x08;
    hdr.resid = 0;
    // Never writes more than the caller offered: with the fixture's 20-byte area all 18 bytes fit.
    const unsigned n = std::min<unsigned>(sizeof kMediumNotPresent, hdr.mx_sb_len);
    std::memcpy(hdr.sbp, kMediumNotPresent, n);
    hdr.sb_len_wr = static_cast<unsigned char>(n);
    return 0;
}

TEST_F(SgioFakeKernelTest, OpensReadWriteAndNonBlocking)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    ASSERT_EQ(kernel.opens.size(), 1u);
    EXPECT_EQ(kernel.opens[0].first, "/dev/sr0");
    EXPECT_EQ(kernel.opens[0].second & O_ACCMODE, O_RDWR);
    // Without O_NONBLOCK, opening an optical drive on Linux fails when there is no disc in it.
    EXPECT_NE(kernel.opens[0].second & O_NONBLOCK, 0);
    EXPECT_NE(request.io_Unit, nullptr);

    // The number is noted first so that the descriptor can be checked once close has finished with
    // the request.
    const int fd = kernel.lastFd;
    SgioBackend()->close(&request);
    EXPECT_EQ(request.io_Unit, nullptr);
    EXPECT_FALSE(FdIsOpen(fd)) << "close() must release the node";
}

// Only the access mode may change on the second try. Losing O_NONBLOCK there would make an empty
// drive impossible to open for a user without write access.
TEST_F(SgioFakeKernelTest, FallsBackToReadOnlyWhenWriteIsDenied)
{
    kernel.failReadWriteWith = EACCES;
    ASSERT_EQ(Open("a1ide.device", 2), 0);
    ASSERT_EQ(kernel.opens.size(), 2u);
    EXPECT_EQ(kernel.opens[1].first, "/dev/sr2");
    EXPECT_EQ(kernel.opens[1].second & O_ACCMODE, O_RDONLY);
    EXPECT_NE(kernel.opens[1].second & O_NONBLOCK, 0);
}

TEST_F(SgioFakeKernelTest, RefusesWithOneLineNamingNodeAndReason)
{
    struct Row {
        const char *name;
        int failReadWrite, failReadOnly, version;
        const char *deviceName;
        uint32_t unit;
        // Pieces rather than the whole line, so the wording may change as long as the node and the
        // reason remain.
        std::vector<const char *> expectedInLine;
        size_t expectedOpens;
    };
    // The number of opens shows the retry rule: EACCES leads to a second, read-only attempt, while
    // a missing node is refused after the first. In the last two rows the open works and the
    // version query is what refuses.
    const Row rows[] = {
        {"NoSuchNodeIsNotRetried",
         ENOENT,
         0,
         30536,
         "/dev/sr7",
         0,
         {"/dev/sr7", "No such file or directory"},
         1},
        {"PermissionDeniedBothWays",
         EACCES,
         EACCES,
         30536,
         "scsi.device",
         1,
         {"/dev/sr1", "Permission denied"},
         2},
        {"NodeWithoutSgio",
         0,
         0,
         -1,
         "/dev/tty0",
         0,
         {"/dev/tty0", "SG_IO", "Inappropriate ioctl for device"},
         1},
        {"DriverTooOld", 0, 0, 20134, "/dev/sg0", 0, {"/dev/sg0", "20134", "too old"}, 1},
    };
    for (const Row &row : rows) {
        // Assigning over the same object clears the log and lastFd for this row, while the global
        // pointer to it stays valid.
        kernel = FakeKernel{};
        kernel.failReadWriteWith = row.failReadWrite;
        kernel.failReadOnlyWith = row.failReadOnly;
        kernel.version = row.version;
        testing::internal::CaptureStderr();
        const int8_t result = Open(row.deviceName, row.unit);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_NE(result, 0) << row.name;
        EXPECT_EQ(request.io_Unit, nullptr) << row.name;
        EXPECT_EQ(kernel.opens.size(), row.expectedOpens) << row.name;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << row.name << ": " << err;
        for (const char *part : row.expectedInLine)
            EXPECT_NE(err.find(part), std::string::npos)
                << row.name << ": '" << part << "' missing in " << err;
        // Only the rows that got past open have a descriptor. The refusal must close it, or each
        // failed try would leak one.
        if (kernel.lastFd >= 0) {
            EXPECT_FALSE(FdIsOpen(kernel.lastFd)) << row.name << ": refused node left open";
        }
    }
}

TEST_F(SgioFakeKernelTest, PermissionDeniedNamesTheGroupThatMayUseTheNode)
{
    ScratchDir scratch;
    // Group 1 is used because it exists on ordinary systems and is not the file's own group.
    // Giving a file to it usually takes root, so other users skip the test.
    const group *owner = getgrgid(1);
    // An owner of -1 tells chown to leave the user alone and change only the group.
    if (owner == nullptr || chown(scratch.file().c_str(), static_cast<uid_t>(-1), 1) != 0)
        GTEST_SKIP() << "cannot give a file to group 1 here";
    // Copied at once, because getgrgid returns shared storage that the backend's own group lookup
    // may overwrite during Open.
    const std::string groupName = owner->gr_name;
    kernel.failReadWriteWith = EACCES;
    kernel.failReadOnlyWith = EACCES;
    testing::internal::CaptureStderr();
    EXPECT_NE(Open(scratch.file().c_str()), 0);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Permission denied (members of the group \"" + groupName + "\" may use it)"),
              std::string::npos)
        << err;
    // The same reason, with what the user needs, is kept for the requester.
    const std::string kept = DeviceOpenProblem();
    // The stored text has to be part of the printed line, so that the user reads the same reason
    // in both places.
    EXPECT_NE(err.find(kept), std::string::npos) << kept;
    EXPECT_NE(kept.find(": you need read and write access to " + scratch.file()), std::string::npos) << kept;
}

TEST_F(SgioFakeKernelTest, EmptyDriveIsBadStatusWithAutosense)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    kernel.answer = EmptyDrive;
    // The ioctl succeeds here, so the error can only come from the drive's status byte.
    EXPECT_EQ(Send({0, 0, 0, 0, 0, 0}, dataBuf.data(), dataBuf.size()), HFERR_BadStatus);

    // What went into the ioctl.
    EXPECT_EQ(kernel.seen.interface_id, 'S');
    EXPECT_EQ(kernel.seen.dxfer_direction, SG_DXFER_FROM_DEV);
    EXPECT_EQ(kernel.seen.dxferp, dataBuf.data());
    EXPECT_EQ(kernel.seen.dxfer_len, 255u);
    EXPECT_EQ(kernel.seen.cmdp, commandBlock.data());
    EXPECT_EQ(kernel.seen.cmd_len, 6);
    EXPECT_EQ(kernel.seen.sbp, sense.data());
    EXPECT_EQ(kernel.seen.mx_sb_len, 20);
    EXPECT_EQ(kernel.seen.timeout, 10'000u);
    // What came back into the record.
    EXPECT_EQ(cmd.scsi_Status, 0x02);
    // The count is what the drive wrote, 18, not the 20 bytes that were offered.
    EXPECT_EQ(cmd.scsi_SenseActual, 18);
    EXPECT_EQ(sense[2] & 0x0F, 0x02);
    EXPECT_EQ(sense[12], 0x3A);
    EXPECT_EQ(cmd.scsi_Actual, 0u) << "a failed command carries no reply";
}

// A residual of 0 would suggest that all 255 bytes arrived. The reply's own length byte says 0x1F
// = 31 more after the first five, which makes 36.
TEST_F(SgioFakeKernelTest, GoodInquiryCountsOnlyWhatTheReplyHolds)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    kernel.answer = [](sg_io_hdr_t &hdr) {
        static const uint8_t reply[36] = {0x05, 0x80, 0x05, 0x32, 0x1F, 0, 0, 0, 'Q', 'E', 'M', 'U'};
        std::memcpy(hdr.dxferp, reply, sizeof reply);
        hdr.resid = 0; // as some drives report it, whatever came
        return 0;
    };
    EXPECT_EQ(Send({0x12, 0, 0, 0, 0x28, 0}, dataBuf.data(), dataBuf.size()), 0);
    EXPECT_EQ(cmd.scsi_Status, 0);
    EXPECT_EQ(cmd.scsi_Actual, 36u);
    EXPECT_EQ(cmd.scsi_SenseActual, 0);
    // The low five bits of the first byte are the device type, and 5 is a CD or DVD drive.
    EXPECT_EQ(dataBuf[0] & 0x1F, 0x05);
}

// Send sets SCSIF_READ here too, so it is the missing buffer that turns the direction into NONE.
TEST_F(SgioFakeKernelTest, EjectCarriesNoDataAndWaitsLonger)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    EXPECT_EQ(Send({0x1B, 0, 0, 0, 0x02, 0}, nullptr, 0), 0);
    EXPECT_EQ(kernel.seen.dxfer_direction, SG_DXFER_NONE);
    EXPECT_EQ(kernel.seen.dxferp, nullptr);
    EXPECT_EQ(kernel.seen.dxfer_len, 0u);
    EXPECT_EQ(kernel.seen.timeout, 60'000u);
}

// The first command leaves status 0x02 and 18 sense bytes in the record. The second fails inside
// the ioctl and brings nothing back, so old values left in place would read as the drive's answer
// to it.
TEST_F(SgioFakeKernelTest, NothingOfTheLastCommandSurvivesAFailedExchange)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    kernel.answer = EmptyDrive;
    ASSERT_EQ(Send({0, 0, 0, 0, 0, 0}, dataBuf.data(), dataBuf.size()), HFERR_BadStatus);
    ASSERT_EQ(cmd.scsi_Status, 0x02);

    kernel.answer = [](sg_io_hdr_t &) { return -ENOMEM; };
    // The errno of a failed ioctl is translated: ENOMEM must arrive as TDERR_NoMem.
    EXPECT_EQ(Send({0x25, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, dataBuf.data(), dataBuf.size()), TDERR_NoMem);
    EXPECT_EQ(cmd.scsi_Status, 0);
    EXPECT_EQ(cmd.scsi_SenseActual, 0);
    EXPECT_EQ(cmd.scsi_Actual, 0u);
}

// A status of 0 means good only if the drive answered at all. host_status has to be checked as
// well, or a command that timed out would pass for a success with 255 bytes of stale data.
TEST_F(SgioFakeKernelTest, HostTimeoutIsNeverGoodEvenWithStatusZero)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    kernel.answer = [](sg_io_hdr_t &hdr) {
        hdr.host_status = 0x03; // DID_TIME_OUT: the drive never answered
        hdr.resid = 0;
        return 0;
    };
    EXPECT_EQ(Send({0x43, 0x02, 0, 0, 0, 0, 0, 0x03, 0x24, 0}, dataBuf.data(), dataBuf.size()),
              IOERR_ABORTED);
    EXPECT_EQ(cmd.scsi_Actual, 0u);
}

TEST_F(SgioFakeKernelTest, SenseCountNeverExceedsTheSenseArea)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    kernel.answer = [](sg_io_hdr_t &hdr) {
        hdr.status = 0x02;
        hdr.driver_status = 0x08;
        hdr.sb_len_wr = 96; // a kernel that claims more than it was allowed
        return 0;
    };
    EXPECT_EQ(Send({0, 0, 0, 0, 0, 0}, dataBuf.data(), dataBuf.size()), HFERR_BadStatus);
    // Cut from 96 to the area's 20 bytes; a caller that trusted the larger number would read past
    // the end of the array.
    EXPECT_EQ(cmd.scsi_SenseActual, 20);
}

// Builds the record by hand because Send always asks for autosense. The flags hold SCSIF_READ
// alone, although a sense area is supplied.
TEST_F(SgioFakeKernelTest, SenseAreaUsedOnlyWhenAutosenseIsAsked)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    kernel.answer = [](sg_io_hdr_t &hdr) {
        // Reports the failure without sense when no area was passed. If the backend did pass one,
        // EmptyDrive would overwrite the marker bytes and the checks below would fail.
        if (hdr.sbp == nullptr) {
            hdr.status = 0x02;
            hdr.driver_status = 0x08;
            return 0;
        }
        return EmptyDrive(hdr);
    };
    // A filler that the fake drive's sense data does not start with, so even a single write to the
    // first byte is noticed.
    sense.fill(0xEE);
    commandBlock = {0, 0, 0, 0, 0, 0};
    cmd = SCSICmd{.scsi_Data = dataBuf.data(),
                  .scsi_Length = 255,
                  .scsi_Actual = 0,
                  .scsi_Command = commandBlock.data(),
                  .scsi_CmdLength = 6,
                  .scsi_CmdActual = 0,
                  .scsi_Flags = SCSIF_READ,
                  .scsi_Status = 0,
                  .scsi_SenseData = sense.data(),
                  .scsi_SenseLength = 20,
                  .scsi_SenseActual = 0};
    request.io_Command = HD_SCSICMD;
    request.io_Data = &cmd;
    SgioBackend()->beginIO(&request);
    EXPECT_EQ(request.io_Error, HFERR_BadStatus);
    EXPECT_EQ(kernel.seen.sbp, nullptr);
    EXPECT_EQ(kernel.seen.mx_sb_len, 0);
    EXPECT_EQ(cmd.scsi_SenseActual, 0);
    EXPECT_EQ(sense[0], 0xEE) << "the sense area must stay untouched";
}

TEST_F(SgioFakeKernelTest, MalformedRequestsNeverReachTheKernel)
{
    ASSERT_EQ(Open("/dev/sr0"), 0);
    struct Row {
        const char *name;
        uint16_t ioCommand;
        bool withRecord, withBlock;
        uint16_t blockLength;
        int8_t expected;
    };
    // Each row has one fault and is otherwise valid, so the error code can be pinned to it. The
    // length of 17 is refused although the block really has 32 bytes, which shows that the limit
    // is on the command length itself.
    const Row rows[] = {
        {"NotAPassThroughCommand", 2, true, true, 6, IOERR_NOCMD},
        {"NoCommandRecord", HD_SCSICMD, false, true, 6, IOERR_BADADDRESS},
        {"NoCommandBlock", HD_SCSICMD, true, false, 6, IOERR_BADLENGTH},
        {"EmptyCommandBlock", HD_SCSICMD, true, true, 0, IOERR_BADLENGTH},
        {"OverlongCommandBlock", HD_SCSICMD, true, true, 17, IOERR_BADLENGTH},
    };
    uint8_t block[32] = {};
    for (const Row &row : rows) {
        // Clears the record so that nothing from the row before can influence this one.
        cmd = SCSICmd{};
        cmd.scsi_Command = row.withBlock ? block : nullptr;
        cmd.scsi_CmdLength = row.blockLength;
        cmd.scsi_Flags = SCSIF_READ | SCSIF_AUTOSENSE;
        cmd.scsi_Status = 0x02; // left over from an earlier command
        request.io_Command = row.ioCommand;
        request.io_Data = row.withRecord ? &cmd : nullptr;
        request.io_Error = 0;
        SgioBackend()->beginIO(&request);
        EXPECT_EQ(request.io_Error, row.expected) << row.name;
    }
    // Only SG_IO requests are counted, so the version query made by Open does not disturb the
    // zero.
    EXPECT_EQ(kernel.sgioCalls, 0);
}

// ---- Real system calls ---------------------------------------------------------------

TEST(SgioRealOpen, RefusesWhatIsNoDrive)
{
    ScratchDir scratch;
    struct Row {
        const char *name;
        std::string deviceName;
        const char *reason;
    };
    // /dev/null can be opened, so it is refused only at the version query. The other two already
    // fail at open, the directory because it cannot be opened for writing.
    const Row rows[] = {
        {"CharacterNodeWithoutSgio", "/dev/null", "Inappropriate ioctl for device"},
        {"MissingNode", scratch.dir() + "/sr0", "No such file or directory"},
        {"Directory", scratch.dir(), "Is a directory"},
    };
    for (const Row &row : rows) {
        // A new request for each row, so a null io_Unit afterwards is the result of this open and
        // not of an earlier one.
        IOStdReq request{};
        testing::internal::CaptureStderr();
        const int8_t result = SgioBackend()->open(row.deviceName.c_str(), 0, &request);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(result, 0) << row.name;
        EXPECT_EQ(request.io_Unit, nullptr) << row.name;
        // Position 0 means that the line begins with the node's name, so the user sees first which
        // drive is meant.
        EXPECT_EQ(err.find(row.deviceName + ":"), 0u) << row.name << ": " << err;
        EXPECT_NE(err.find(row.reason), std::string::npos) << row.name << ": " << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << row.name << ": " << err;
    }
}

} // namespace

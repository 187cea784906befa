// Every failure of a write is reported with its code, and an older entry
// survives it byte for byte.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>

#include "support/writer_fixture.h"

namespace
{

// These tests make writeDataBaseFile fail in two ways and check its return code, the exact message
// on stderr and what is left on disk. The stream tests set the deviceLimit, deviceCloseError and
// deviceOpenError globals, then install OpenFailingDevice through SeamSetEntryStreamOpener, so
// that the write goes through a stream with those limits. The path tests leave the stream alone
// and pass names that cannot be written. The globals keep their values between tests, so each
// stream test sets all three before it writes.
auto RowName = [](const auto &row) { return std::string(row.param.name); };

// A device that takes limit bytes and then reports a full file system, and
// whose close may fail.
struct FailingDevice {
    int fd;
    // Counts down as DeviceWrite passes bytes on, so it is what is left, not the limit the test
    // started with.
    long limit;     // bytes it still takes; -1: no limit
    int closeError; // errno of the close, 0: closes fine
};
// Static because the stream keeps a pointer to it after OpenFailingDevice has returned. There is
// one device, so only one such stream can be open at a time.
FailingDevice device;
long deviceLimit = -1;
int deviceCloseError = 0;
int deviceOpenError = 0;

// Passes on at most the bytes left in the limit. With a limit of 50 and a buffer of 80, 50 bytes
// reach the file, the limit falls to 0 and the short count comes back with ENOSPC set.
ssize_t DeviceWrite(void *cookie, const char *buffer, size_t size)
{
    auto *d = static_cast<FailingDevice *>(cookie);
    size_t taken = size;
    if (d->limit >= 0 && static_cast<size_t>(d->limit) < size)
        taken = static_cast<size_t>(d->limit);
    if (taken == 0) {
        errno = ENOSPC;
        return -1;
    }
    // The bytes really go to the descriptor, so a failed row leaves a partly written file for the
    // writer to remove.
    const ssize_t written = write(d->fd, buffer, taken);
    if (written > 0 && d->limit >= 0)
        d->limit -= written;
    if (written >= 0 && static_cast<size_t>(written) < size)
        errno = ENOSPC; // a short write: the stream takes it as the failure
    return written;
}

int DeviceClose(void *cookie)
{
    auto *d = static_cast<FailingDevice *>(cookie);
    // The descriptor is closed even when a failure is to be reported, so no row leaks one. errno
    // is set only afterwards, since close may change it.
    close(d->fd);
    if (d->closeError != 0) {
        errno = d->closeError;
        return -1;
    }
    return 0;
}

// Copies the settings into the device at the moment the stream is opened, so later changes to the
// globals do not reach an open stream. When the open is to fail, fd is left open for the caller.
FILE *OpenFailingDevice(int fd)
{
    if (deviceOpenError != 0) {
        errno = deviceOpenError;
        return nullptr;
    }
    device = FailingDevice{fd, deviceLimit, deviceCloseError};
    return fopencookie(&device, "w", cookie_io_functions_t{nullptr, DeviceWrite, nullptr, DeviceClose});
}

constexpr const char *kEntryName = "FreeDB:Discs/Rock/13029403";
constexpr const char *kOlderEntry = "# an older entry\nDISCID=13029403\nTTITLE0=Keep Me\n";

struct StreamFailure {
    const char *name;
    // A function rather than a number, because the entry's size is known only once the test has
    // set up its example.
    long (*limit)(long size); // bytes of an entry of size written before the file system is full; -1: none
    int closeError;
    int openError;
    int32_t code;
};

class StreamFailureTest : public EntryFileTest, public ::testing::WithParamInterface<StreamFailure>
{
};

TEST_P(StreamFailureTest, OlderEntrySurvivesAndTheCodeIsReported)
{
    const StreamFailure &row = GetParam();
    SetUpThreeTrackExample();
    std::filesystem::create_directories(Path("FreeDB:Discs/Rock"));
    const std::string target = Path(kEntryName);
    {
        std::ofstream older(target, std::ios::binary);
        older << kOlderEntry;
    }
    // Measured with the same path that is written below, so the row's limit refers to the very
    // bytes the device will be given.
    const long size = static_cast<long>(Entry(EntryForm::Default, target.c_str()).size());
    deviceLimit = row.limit(size);
    deviceCloseError = row.closeError;
    deviceOpenError = row.openError;
    SeamSetEntryStreamOpener(OpenFailingDevice);

    // A separate copy, because writeDataBaseFile takes a writable buffer; target stays unchanged
    // for the checks that follow.
    std::string path = target;
    ::testing::internal::CaptureStderr();
    const int32_t result = writeDataBaseFile(path.data());
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(result, row.code);
    EXPECT_EQ(err, "File I/O ERROR #" + std::to_string(row.code) + "! (" + std::strerror(row.code) + ")\n");
    EXPECT_EQ(ReadFile(target), kOlderEntry);
    // The whole listing is compared, so a leftover under any name fails the row.
    EXPECT_EQ(Names(Path("FreeDB:Discs/Rock")), std::set<std::string>{"13029403"})
        << "the temporary file is removed";
}

// The stream buffer is larger than the entry, so the failure shows at the
// flush.
INSTANTIATE_TEST_SUITE_P(
    Failures, StreamFailureTest,
    ::testing::Values(StreamFailure{"FullFromTheStart", [](long) { return 0L; }, 0, 0, ENOSPC},
                      StreamFailure{"FullHalfway", [](long size) { return size / 2; }, 0, 0, ENOSPC},
                      StreamFailure{"FullAtTheLastByte", [](long size) { return size - 1; }, 0, 0, ENOSPC},
                      StreamFailure{"CloseFails", [](long) { return -1L; }, EIO, 0, EIO},
                      StreamFailure{"StreamCannotBeOpened", [](long) { return -1L; }, 0, ENOMEM, ENOMEM}),
    RowName);

TEST_F(EntryFileTest, FailingDeviceTakesTheWholeEntryWhenItFits)
{
    // The device of the failure rows, without a failure: the whole entry goes
    // through it, and its size is the one the row limits are measured from.
    SetUpThreeTrackExample();
    std::filesystem::create_directories(Path("FreeDB:Discs/Rock"));
    const std::string target = Path(kEntryName);
    const std::string entry = Entry(EntryForm::Default, target.c_str());
    // A limit equal to the size is not below it, so DeviceWrite reports no failure. One byte less
    // is the FullAtTheLastByte row, which makes these two the exact boundary.
    deviceLimit = static_cast<long>(entry.size());
    deviceCloseError = 0;
    deviceOpenError = 0;
    SeamSetEntryStreamOpener(OpenFailingDevice);
    std::string path = target;
    ASSERT_EQ(writeDataBaseFile(path.data()), 0);
    EXPECT_EQ(ReadFile(target), entry);
}

struct PathFailure {
    const char *name;
    const char *path;  // in the scratch directory unless absolute, empty or blank
    int32_t code;      // 0: any non-zero code
    bool needsNonRoot; // directory permissions do not stop root
};

class PathFailureTest : public EntryFileTest, public ::testing::WithParamInterface<PathFailure>
{
};

TEST_P(PathFailureTest, NothingIsCreated)
{
    const PathFailure &row = GetParam();
    if (row.needsNonRoot && geteuid() == 0)
        GTEST_SKIP()
            << "running as root, where directory permissions do not stop a write; the sysfs row covers it";
    if (std::string(row.path).rfind("/sys/", 0) == 0 && !std::filesystem::is_directory("/sys"))
        GTEST_SKIP() << "no /sys on this machine";
    SetUpThreeTrackExample();
    std::filesystem::create_directory(Path("locked"));
    std::filesystem::create_directory(Path("a-directory"));
    // Mode 0555 takes away writing but keeps reading and searching, so the directory can still be
    // listed at the end.
    ASSERT_EQ(chmod(Path("locked").c_str(), 0555), 0);
    // Taken after both directories are made, so that any difference later comes from the write.
    const std::set<std::string> before = Names(scratch);

    const std::string given = row.path;
    // Empty, blank and absolute names are passed as they stand. Joined to the scratch directory
    // they would become different paths and test something else.
    const bool inScratch =
        !given.empty() && given[0] != '/' && given.find_first_not_of(' ') != std::string::npos;
    // Twice PATH_MAX, because the TooLong row is already PATH_MAX + 5 characters before the
    // scratch directory is put in front of it.
    char path[2 * PATH_MAX];
    StringNCopy(path, (inScratch ? Path(given) : given).c_str(), sizeof path);
    ::testing::internal::CaptureStderr();
    const int32_t result = writeDataBaseFile(path);
    const std::string err = ::testing::internal::GetCapturedStderr();

    if (row.code != 0) {
        EXPECT_EQ(result, row.code);
    }
    EXPECT_NE(result, 0);
    // Built from the returned code, so the rows that accept any non-zero code still check that
    // message and result agree.
    EXPECT_EQ(err, "File I/O ERROR #" + std::to_string(result) + "! (" + std::strerror(result) + ")\n");
    EXPECT_EQ(Names(scratch), before);
    EXPECT_TRUE(Names(Path("locked")).empty());
    EXPECT_TRUE(Names(Path("a-directory")).empty());
}

// The row keeps only the pointer from c_str(), so this string has to live as long as the tests.
const std::string kTooLong = "long/" + std::string(PATH_MAX, 'x');

INSTANTIATE_TEST_SUITE_P(Failures, PathFailureTest,
                         ::testing::Values(PathFailure{"MissingDirectory", "FreeDB:Discs/Rock/13029403",
                                                       ENOENT, false},
                                           PathFailure{"ProtectedDirectory", "locked/13029403", EACCES, true},
                                           PathFailure{"SysfsRefusesNewFiles", "/sys/13029403", 0, false},
                                           PathFailure{"PathIsADirectory", "a-directory", EISDIR, false},
                                           PathFailure{"PathEndsInASlash", "a-directory/", 0, false},
                                           PathFailure{"OnlyBlanks", "   ", ENOENT, false},
                                           PathFailure{"Empty", "", EINVAL, false},
                                           PathFailure{"TooLong", kTooLong.c_str(), ENAMETOOLONG, false}),
                         RowName);

TEST_F(EntryFileTest, NullPathIsRefused)
{
    ::testing::internal::CaptureStderr();
    // A null pointer is reported in the same form as a failure of the system, with EINVAL as the
    // code.
    EXPECT_EQ(writeDataBaseFile(nullptr), EINVAL);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "File I/O ERROR #" + std::to_string(EINVAL) + "! (" + std::strerror(EINVAL) + ")\n");
    EXPECT_TRUE(Names(scratch).empty());
}

} // namespace

// A disc in discInfo and the user's data behind discEntryReaders for the
// entry-writer tests, which write into memory; EntryFileTest adds a scratch
// directory for the tests about files.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/string_functions.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_writer.h"
#include "dbfile/loaded_entry.h"
#include "disc/disc_info.h"
#include "support/read_file.h"
#include "support/scratch_dir.h"

struct UserData {
    std::string artist, diskTitle;
    int32_t year = 1900;
    std::array<std::array<char, 256>, 100> rows{}; // zero-filled, like the title list buffer
};
inline UserData userData;

inline const char *ReadArtist(void)
{
    return userData.artist.c_str();
}
inline const char *ReadDiskTitle(void)
{
    return userData.diskTitle.c_str();
}
inline int32_t ReadYear(void)
{
    return userData.year;
}
inline char *ReadTitleRow(int32_t row)
{
    return userData.rows[static_cast<size_t>(row)].data();
}

using testsupport::ReadFile;

// What WriteEntryTo writes into a memory stream, and its result in *code.
inline std::string WrittenEntry(const DiscInfo &disc, const EntryValues &values, EntryForm form,
                                int32_t *code = nullptr)
{
    char *buffer = nullptr;
    size_t size = 0;
    FILE *stream = open_memstream(&buffer, &size);
    if (stream == nullptr) {
        ADD_FAILURE() << "open_memstream: " << std::strerror(errno);
        return {};
    }
    const int32_t result = WriteEntryTo(stream, disc, values, form);
    std::fclose(stream);
    std::string text(buffer, size);
    std::free(buffer);
    if (code != nullptr)
        *code = result;
    else
        EXPECT_EQ(result, 0);
    return text;
}

class WriterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ResetDiscInfo();
        userData = UserData{};
        discEntryReaders = DiscEntryReaders{ReadArtist, ReadDiskTitle, ReadYear, ReadTitleRow};
        StringNCopy(DiskCategory, "Rock", kDiskCategorySize);
        gotDiskYear = 0;
        TTEntryFormatStandard = false;
        ForgetLoadedEntry();
    }
    void TearDown() override
    {
        discEntryReaders = DiscEntryReaders{};
        TTEntryFormatStandard = false;
        ForgetLoadedEntry();
    }

    // The entry of the window's disc and data as a save would write it,
    // showing shownPath as its file name.
    static std::string Entry(EntryForm form = EntryForm::Default, const char *shownPath = "entry")
    {
        return WrittenEntry(discInfo, CollectEntryValues(shownPath), form);
    }

    // The three-track disc with the user's data of the full example.
    void SetUpThreeTrackExample()
    {
        discInfo.numberOfTracks = 3;
        discInfo.trackInfo[0] = {3, 41, 37};
        discInfo.trackInfo[1] = {3, 33, 40};
        discInfo.trackInfo[2] = {3, 47, 68};
        discInfo.trackOffsets[1] = 15975;
        discInfo.trackOffsets[2] = 17025;
        discInfo.totalDiskLength = 662;
        discInfo.outputDiskID = 0x13029403;
        userData.artist = "Some Band";
        userData.diskTitle = "Some Album";
        userData.year = 1999;
        SetRow(1, "1: Opening");
        SetRow(2, "2: 2: Second Song  ");
    }
    static void SetRow(int32_t row, const char *text) { StringNCopy(ReadTitleRow(row), text, 256); }
};

class EntryFileTest : public WriterTest
{
  protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        scratch = dir.path();
        WriterTest::SetUp();
    }
    void TearDown() override
    {
        SeamSetEntryStreamOpener(nullptr);
        WriterTest::TearDown();
        // Writable again, so that the scratch directory can be removed.
        std::filesystem::permissions(scratch, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }

    // A path in the scratch directory.
    std::string Path(const std::string &name) const { return dir.file(name); }

    // Every name in a directory, hidden ones included.
    static std::set<std::string> Names(const std::filesystem::path &directory)
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(directory))
            names.insert(entry.path().filename().string());
        return names;
    }

    testsupport::ScratchDir dir{"tw-writer"};
    std::filesystem::path scratch;
};

// A scratch directory as the current directory, a disc in discInfo and the
// user's data behind discEntryReaders, for the entry-writer tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "common/string_functions.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_writer.h"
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

class WriterTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_FALSE(dir.path().empty());
        scratch = dir.path();
        previous = std::filesystem::current_path();
        std::filesystem::current_path(scratch);
        ResetDiscInfo();
        userData = UserData{};
        discEntryReaders = DiscEntryReaders{ReadArtist, ReadDiskTitle, ReadYear, ReadTitleRow};
        StringNCopy(DiskCategory, "Rock", kDiskCategorySize);
    }
    void TearDown() override
    {
        SeamSetEntryStreamOpener(nullptr);
        discEntryReaders = DiscEntryReaders{};
        std::filesystem::current_path(previous);
        // Writable again, so that the scratch directory can be removed.
        std::filesystem::permissions(scratch, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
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

    // Every name in a directory, hidden ones included.
    static std::set<std::string> Names(const std::filesystem::path &directory)
    {
        std::set<std::string> names;
        for (const auto &entry : std::filesystem::directory_iterator(directory))
            names.insert(entry.path().filename().string());
        return names;
    }

    testsupport::ScratchDir dir{"tw-writer"};
    std::filesystem::path scratch, previous;
};

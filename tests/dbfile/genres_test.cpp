// The eleven genres: the names stored, the folders, and which genre a folder
// or DGENRE text names (built-in texts; the chooser's tests cover a catalog).
#include <gtest/gtest.h>

#include <string>

#include "dbfile/genres.h"

namespace
{

TEST(Genres, NamesAndFoldersByIndex)
{
    EXPECT_STREQ(GenreNameAt(0), "Blues");
    EXPECT_STREQ(GenreFolderName(0), "blues");
    EXPECT_STREQ(GenreNameAt(7), "NewAge");
    EXPECT_STREQ(GenreFolderName(7), "newage");
    EXPECT_STREQ(GenreNameAt(kGenreCount - 1), "SoundTrack");
    EXPECT_STREQ(GenreFolderName(kGenreCount - 1), "soundtrack");
    for (int32_t outside : {-1, kGenreCount, 1000}) {
        EXPECT_EQ(GenreNameAt(outside), nullptr) << outside;
        EXPECT_EQ(GenreFolderName(outside), nullptr) << outside;
    }
}

TEST(Genres, AFolderOrDGenreTextNamesItsGenreInAnySpelling)
{
    struct Case {
        const char *text;
        int32_t genre;
    };
    const Case cases[] = {{"Rock", 9},        {"rock", 9},           {"ROCK", 9},   {"SoundTrack", 10},
                          {"soundtrack", 10}, {"newage", 7},         {"NewAge", 7}, {"", -1},
                          {"Polka", -1},      {"Rock and Roll", -1}, {nullptr, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text != nullptr ? c.text : "(null)");
        EXPECT_EQ(GenreIndexOfFolder(c.text), c.genre);
    }
}

TEST(Genres, AStoredNameIsItsGenreAndAnyOtherIsJazz)
{
    struct Case {
        const char *stored;
        int32_t genre;
    };
    // The stored name is exact: the lower-case folder is no stored name.
    const Case cases[] = {{"Blues", 0},          {"Rock", 9},      {"SoundTrack", 10},   {"rock", kJazzIndex},
                          {"Polka", kJazzIndex}, {"", kJazzIndex}, {nullptr, kJazzIndex}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored != nullptr ? c.stored : "(null)");
        EXPECT_EQ(GenreIndexOf(c.stored), c.genre);
    }
    EXPECT_STREQ(GenreNameAt(kJazzIndex), "Jazz");
}

} // namespace

/*
 * Tests File_DirReq and FileReq, which show a file requester and join the chosen drawer and file
 * into one path. A positive result is the length of that path, 0 means nothing usable was chosen,
 * and negative values are refusals before a requester appears. The tests store an answer with
 * SeamAnswerFile, make the call, then inspect the buffers and the recorded requests. Loops reset
 * the simulated windowing after a case, so that answers and requests do not carry over.
 */
#include <cstring>
#include <string>

#include "common/file_requester.h"
#include "common/tag_editing.h"
#include "platform/asl.h"
#include "support/window_fixture.h"

namespace
{

class FileRequesterTest : public WindowTest
{
  protected:
    void TearDown() override
    {
        // Every way out leaves the private libraries closed.
        EXPECT_EQ(utilitylib::AslBase, nullptr);
        EXPECT_EQ(utilitylib::UtilityBase, nullptr);
        WindowTest::TearDown();
    }
    // The window item holds 0 but must be present: a list without it is refused with -3.
    TagItem tags[3] = {
        {ASLFR_Window, 0}, {ASLFR_TitleText, reinterpret_cast<uintptr_t>("Pick")}, {TAG_DONE, 0}};
};

TEST_F(FileRequesterTest, JoinsDrawerAndFile)
{
    struct Case {
        const char *name;
        bool accept;
        const char *drawer, *file;
        int32_t result;
        const char *path;
    };
    // The result is the joined length: 14 for "Work:CDDB/Rock", 1 for the added slash and 8 for
    // the file make 23. A drawer that already ends in a slash gets no second one, so 10 and 1 make
    // 11.
    const Case cases[] = {
        {"drawer and file", true, "Work:CDDB/Rock", "1a2b3c4d", 23, "Work:CDDB/Rock/1a2b3c4d"},
        {"a colon is part of the name", true, "/tmp/cd:", "x", 10, "/tmp/cd:/x"},
        {"drawer ending in a slash", true, "Work:CDDB/", "x", 11, "Work:CDDB/x"},
        {"Linux path", true, "/tmp/cddb", "rock", 14, "/tmp/cddb/rock"},
        {"no file name", true, "/tmp/cddb", "", 10, "/tmp/cddb/"},
        {"one-character drawer", true, ":", "x", 0, ":"},
        {"root drawer", true, "/", "x", 0, "/"},
        {"empty drawer", true, "", "x", 0, ""},
        {"cancelled", false, "/tmp", "x", 0, "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The preset texts reveal what was written. Cancelling leaves both buffers alone, while a
        // drawer of one character or none still reaches path although the result is 0.
        char path[512] = "unchanged";
        char drawer[512] = "untouched";
        SeamAnswerFile(c.accept, c.drawer, c.file);
        EXPECT_EQ(File_DirReq(path, drawer, tags), c.result);
        EXPECT_STREQ(path, c.path);
        EXPECT_STREQ(drawer, c.result > 0 ? c.drawer : "untouched");
        EXPECT_EQ(static_cast<int32_t>(SeamRequests().size()), 1);
        // Clears the recorded requests, which the count of exactly 1 in the next case depends on.
        SeamResetWindowing();
        SeamSetResponderStrict(true);
    }
}

TEST_F(FileRequesterTest, ShowsTheOptionsOfTheList)
{
    char path[512];
    SeamAnswerFile(true, "/tmp", "1a2b3c4d");
    EXPECT_GT(FileReq(path, FileTags), 0);
    const SeamRequest &request = lastRequest();
    EXPECT_EQ(request.kind, SeamRequestKind::File);
    // The title is taken from item 1 of FileTags, so reordering that list breaks this check.
    EXPECT_EQ(request.title, reinterpret_cast<const char *>(FileTags[1].ti_Data));
    EXPECT_EQ(request.positive, " OKAY! ");
    EXPECT_EQ(request.negative, " CANCEL! ");
    EXPECT_EQ(request.pattern, "#?");
    EXPECT_TRUE(request.rejectIcons);
}

TEST_F(FileRequesterTest, RefusalsShowNothing)
{
    struct Case {
        const char *name;
        const char *failingLibrary; // or null
        bool withWindowItem, nullPath;
        int32_t result;
    };
    // The code -3 covers two causes, a list without the window item and a failing utility.library;
    // -1 and -4 have one cause each here.
    const Case cases[] = {
        {"no parent-window item", nullptr, false, false, -3},
        {"no tag-list library", "utility.library", true, false, -3},
        {"no file-requester library", "asl.library", true, false, -1},
        {"no path buffer", nullptr, true, true, -4},
    };
    TagItem noWindow[] = {{ASLFR_TitleText, reinterpret_cast<uintptr_t>("Pick")}, {TAG_DONE, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.failingLibrary != nullptr)
            SeamFailLibrary(c.failingLibrary, true);
        char path[512] = "unchanged";
        // An accepting answer is waiting, so a requester shown by mistake would produce a path
        // instead of passing unnoticed.
        SeamAnswerFile(true, "/tmp", "x");
        EXPECT_EQ(File_DirReq(c.nullPath ? nullptr : path, nullptr, c.withWindowItem ? tags : noWindow),
                  c.result);
        EXPECT_STREQ(path, "unchanged");
        EXPECT_TRUE(SeamRequests().empty());
        // Ends the simulated library failure, so the next case fails only for its own reason.
        SeamResetBase();
        SeamResetWindowing();
        SeamSetResponderStrict(true);
    }
}

TEST_F(FileRequesterTest, APathThatDoesNotFitCountsAsNothingChosen)
{
    struct Case {
        const char *name;
        const char *drawer, *file;
        int32_t result;
    };
    // 16 bytes: 15 characters and the terminator.
    const Case cases[] = {
        {"exactly fits", "/tmp/abc", "123456", 15},
        {"one too many", "/tmp/abc", "1234567", 0},
        {"far too long", "/tmp/a/very/long/drawer/name", "file", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        char area[32];
        // The buffer is twice the size passed to the call, and its second half serves as a guard:
        // a byte there that is no longer '#' was written past the limit.
        std::memset(area, '#', sizeof(area));
        char drawer[16];
        SeamAnswerFile(true, c.drawer, c.file);
        // The limit of 16 includes the terminator. "/tmp/abc" plus a slash and six characters is
        // 15 and fits; a seventh makes 16 and gives 0.
        EXPECT_EQ(File_DirReq(area, drawer, tags, 16), c.result);
        for (size_t i = 16; i < sizeof(area); ++i)
            ASSERT_EQ(area[i], '#') << "byte " << i << " written";
        // A path that is too long leaves an empty string, not a shortened path that might name
        // another file.
        const std::string expected = c.result > 0 ? std::string(c.drawer) + "/" + c.file : "";
        EXPECT_EQ(std::string(area), expected);
    }
}

} // namespace

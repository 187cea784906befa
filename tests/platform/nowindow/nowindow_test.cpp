// The backend without a display: the windowing libraries never open and
// every windowing call answers "nothing", so callers take their failure paths.
#include <gtest/gtest.h>

#include "platform/asl.h"
#include "platform/exec.h"
#include "platform/gadtools.h"
#include "platform/graphics.h"
#include "platform/intuition.h"
#include "platform/table_window.h"
#include "platform/test_seams.h"

namespace
{

// Walks through the windowing calls one after another and checks that each gives its empty answer:
// null, zero, an empty string or list, or -1 for running a table. Nothing is opened or allocated
// by these calls, so there is nothing to release at the end. The default text font is the
// exception, as it exists even here.
TEST(NoWindow, LibrariesStayClosedAndEveryCallAnswersNothing)
{
    for (const char *name :
         {"intuition.library", "graphics.library", "gadtools.library", "diskfont.library", "asl.library"}) {
        // Adds the library's name to a failure message, which would otherwise not tell the five
        // rounds apart.
        SCOPED_TRACE(name);
        EXPECT_EQ(OpenLibrary(name, 50), nullptr);
    }
    EXPECT_EQ(LockPubScreen("Workbench"), nullptr);
    EXPECT_EQ(IntuitionActiveWindow(), nullptr);
    EXPECT_EQ(IntuitionActiveScreen(), nullptr);
    // An empty tag list, reused for the file requester below.
    const TagItem none[] = {{TAG_DONE, 0}};
    EXPECT_EQ(OpenWindowTagList(nullptr, none), nullptr);
    // Starts as a non-null dummy that is never dereferenced, so the null check below proves that
    // CreateContext wrote to it.
    Gadget *list = reinterpret_cast<Gadget *>(1);
    EXPECT_EQ(CreateContext(&list), nullptr);
    EXPECT_EQ(list, nullptr);
    const TextAttr font{
        .ta_Name = "Bitstream Vera Sans Bold.font", .ta_YSize = 14, .ta_Style = 0, .ta_Flags = 0};
    EXPECT_EQ(OpenDiskFont(&font), nullptr);
    // An ASSERT, because the next line reads through the pointer.
    ASSERT_NE(DefaultTextFont(), nullptr);
    EXPECT_STREQ(DefaultTextFont()->tf_Name, "topaz.font");
    const NewMenu menu[] = {{NM_TITLE, "M", nullptr, 0, 0, nullptr},
                            {NM_END, nullptr, nullptr, 0, 0, nullptr}};
    EXPECT_EQ(CreateMenusA(menu, nullptr), nullptr);
    EXPECT_EQ(AllocAslRequest(ASL_FileRequest, none), nullptr);
    EXPECT_STREQ(GT_GetString(nullptr), "");
    const EasyStruct easy{sizeof(EasyStruct), 0, "t", "b", "YES|NO", nullptr, nullptr};
    // In Intuition 0 is also the answer of the rightmost choice, here NO, so a caller sees a
    // refusal.
    EXPECT_EQ(EasyRequest(nullptr, &easy, nullptr), 0);
    EXPECT_TRUE(SeamRequests().empty());
    EXPECT_FALSE(SeamGadget(nullptr).visible);
    const TableColumn columns[] = {{"Title", TableColumnKind::Text}};
    const TableWindowLayout table{.parent = nullptr,
                                  .title = "t",
                                  .columns = columns,
                                  .columnCount = 1,
                                  .problemsTitle = "",
                                  .filterLabel = "_Filter:",
                                  .countText = "%d of %d",
                                  .fillingText = ""};
    EXPECT_EQ(OpenTableWindow(&table), nullptr) << "no table can be shown";
    EXPECT_EQ(RunTableWindow(nullptr), -1);
    EXPECT_TRUE(SeamTables().empty());
}

} // namespace

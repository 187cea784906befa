/*
 * Exercises the small display helpers against simulated windows and requesters: window titles,
 * font width, the font and screen mode requesters, and attaching lists to a list view. WindowTest
 * supplies the screen and the parent window. A requester test first stores the user's answer with
 * a SeamAnswer function, then calls the helper and examines both the result and the recorded
 * request. The list view test builds its own window and gadgets and has to release them itself, in
 * order.
 */
#include <string>

#include "common/listview_buffers.h"
#include "common/other_helpers.h"
#include "platform/asl.h"
#include "support/window_fixture.h"

namespace
{

using DisplayHelpers = WindowTest;

TEST_F(DisplayHelpers, DisplayTitleShowsAtMost79Characters)
{
    const std::string title(100, 't');
    DisplayTitle(parent, title.c_str());
    EXPECT_EQ(std::string(parent->Title), std::string(79, 't'));
    DisplayTitle(parent, "Short");
    EXPECT_STREQ(parent->Title, "Short");
    // A null window or a null title is ignored, and the check below shows that the earlier title
    // stays.
    DisplayTitle(nullptr, "ignored");
    DisplayTitle(parent, nullptr);
    EXPECT_STREQ(parent->Title, "Short");
}

TEST_F(DisplayHelpers, FontXDimIsTheWidthOfABlank)
{
    EXPECT_GT(FontXDim(screen->Font), 0);
}

TEST_F(DisplayHelpers, FontRequester)
{
    // The zeros are placeholders: getUserFont writes the screen and the title into the items with
    // these tags, as the checks on tags[0] and tags[1] show.
    TagItem tags[] = {{ASLFO_Screen, 0}, {ASLFO_TitleText, 0}, {TAG_DONE, 0}};
    SeamAnswerFont(true, "DejaVu Sans", 14, FSF_BOLD, FPF_DISKFONT);
    TextAttr *font = getUserFont(tags, screen, "Pick a font");
    ASSERT_NE(font, nullptr);
    EXPECT_STREQ(font->ta_Name, "DejaVu Sans");
    EXPECT_EQ(font->ta_YSize, 14);
    EXPECT_EQ(font->ta_Style, FSF_BOLD);
    EXPECT_EQ(font->ta_Flags, FPF_DISKFONT);
    EXPECT_EQ(tags[0].ti_Data, reinterpret_cast<uintptr_t>(screen));
    EXPECT_STREQ(reinterpret_cast<const char *>(tags[1].ti_Data), "Pick a font");
    EXPECT_EQ(lastRequest().kind, SeamRequestKind::Font);

    // A font name is cut to 79 characters, so 100 letters come back as 79.
    const std::string longName(100, 'n');
    SeamAnswerFont(true, longName.c_str(), 12, 0, 0);
    font = getUserFont(tags, screen, "Pick a font");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(std::string(font->ta_Name), std::string(79, 'n'));

    // A cancelled requester gives null even though a font name was supplied with the answer.
    SeamAnswerFont(false, "DejaVu Sans", 14, 0, 0);
    EXPECT_EQ(getUserFont(tags, screen, "Pick a font"), nullptr);

    // Without an ASLFO_Screen item there is nowhere to put the screen, so the call returns null
    // and shows no requester. The count taken beforehand proves the latter.
    TagItem noScreen[] = {{ASLFO_TitleText, 0}, {TAG_DONE, 0}};
    const size_t asked = SeamRequests().size();
    EXPECT_EQ(getUserFont(noScreen, screen, "Pick a font"), nullptr);
    EXPECT_EQ(SeamRequests().size(), asked);
}

TEST_F(DisplayHelpers, ScreenModeRequester)
{
    TagItem tags[] = {{ASLSM_Screen, 0}, {TAG_DONE, 0}};
    SeamAnswerScreenMode(true, 0x50011000);
    EXPECT_EQ(getScreenModeID(tags, screen, "Pick a screen"), 0x50011000u);
    EXPECT_EQ(lastRequest().kind, SeamRequestKind::ScreenMode);
    // 0 means that no mode was chosen, even if the answer carries a valid looking mode.
    SeamAnswerScreenMode(false, 0x50011000);
    EXPECT_EQ(getScreenModeID(tags, screen, "Pick a screen"), 0u);
    TagItem noScreen[] = {{ASLSM_TitleText, 0}, {TAG_DONE, 0}};
    EXPECT_EQ(getScreenModeID(noScreen, screen, "Pick a screen"), 0u);
}

TEST_F(DisplayHelpers, ListIsDetachedAndAttachedWithRowZeroSelected)
{
    // Three rows of 32 bytes. The third is never written and is expected to show as an empty row,
    // so the row count comes from the buffer and not from the filled rows.
    ListViewMem *buffer = Guarded_AllocLV(3, 32);
    ASSERT_NE(buffer, nullptr);
    List list{};
    SetupList(&list, buffer);
    std::snprintf(ListViewRow(buffer, 0), 32, "%s", "header");
    std::snprintf(ListViewRow(buffer, 1), 32, "%s", "1: Intro");

    Gadget *glist = nullptr;
    // CreateContext starts the gadget chain and stores its head in glist. The list view is linked
    // behind the context, and the whole chain is later freed through glist.
    Gadget *context = CreateContext(&glist);
    void *visualInfo = GetVisualInfoA(screen, nullptr);
    const NewGadget description = {.ng_LeftEdge = 10,
                                   .ng_TopEdge = 30,
                                   .ng_Width = 200,
                                   .ng_Height = 100,
                                   .ng_GadgetText = nullptr,
                                   .ng_TextAttr = screen->Font,
                                   .ng_GadgetID = 0,
                                   .ng_Flags = 0,
                                   .ng_VisualInfo = visualInfo,
                                   .ng_UserData = nullptr};
    Gadget *view = CreateGadgetA(LISTVIEW_KIND, context, &description, nullptr);
    ASSERT_NE(view, nullptr);
    Window *window = openWindow("list", IDCMP_GADGETUP, glist);
    ASSERT_NE(window, nullptr);

    ModifyListView(view, window, &list, nullptr);
    // The state is a snapshot, so it has to be fetched again after each change to the view.
    SeamGadgetState state = SeamGadget(view);
    EXPECT_EQ(state.rows, (std::vector<std::string>{"header", "1: Intro", ""}));
    EXPECT_EQ(state.selected, 0);

    HideListFromView(view, window);
    EXPECT_TRUE(SeamGadget(view).rows.empty());

    // Attaching again brings the selection back to row 0.
    ModifyListView(view, window, &list, nullptr);
    // Moves the selection away from row 0 first; otherwise the reset by ModifyListView could not
    // be told from no change.
    GT_SetGadgetAttrs(view, window, nullptr, GTLV_Selected, 2, TAG_DONE);
    ASSERT_EQ(SeamGadget(view).selected, 2);
    ModifyListView(view, window, &list, nullptr);
    EXPECT_EQ(SeamGadget(view).selected, 0);

    // A null list detaches the rows.
    ModifyListView(view, window, nullptr, nullptr);
    EXPECT_TRUE(SeamGadget(view).rows.empty());

    // A null gadget or a null window must be tolerated. Nothing is checked afterwards, so these
    // calls pass by returning.
    ModifyListView(nullptr, window, &list, nullptr);
    HideListFromView(view, nullptr);

    // The window goes before its gadgets, because it still refers to them while open. The visual
    // info follows the gadgets created with it, and the buffer goes last because the list was set
    // up on it.
    CloseWindow(window);
    // Drops the last entry of windows, so the pointer to the closed window does not stay there.
    windows.pop_back();
    FreeGadgets(glist);
    FreeVisualInfo(visualInfo);
    Guarded_FreeLV(buffer);
}

} // namespace

// PROJECT → Submit to gnudb.. in the window: what is sent is the entry as it
// was saved or loaded, checked first, asked about, and answered in words;
// nothing goes out without an address, for broken rules or on Escape.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "catalog/catalog.h"
#include "config/config.h"
#include "dbfile/disc_entry.h"
#include "dbfile/entry_rules.h"
#include "dbfile/loaded_entry.h"
#include "drive/scsi_transport.h"
#include "platform/intuition.h"
#include "platform/test_seams.h"
#include "support/cddb_test_server.h"
#include "support/main_window_run.h"
#include "support/scratch_dir.h"
#include "ui/entry_loading.h"
#include "ui/main_actions.h"
#include "ui/main_window.h"
#include "ui/main_window_state.h"
#include "ui/submit_entry.h"

namespace
{

using uitest::EasyRequests;
using uitest::WithMainWindow;

// Gives the path of the three-track disc image that WithMainWindow is started with.
std::string ThreeTracks()
{
    return uitest::WriteToc("three.toc", uitest::kThreeTrackToc);
}

std::string ReadAll(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds the item by the action stored in UserData, not by its label, so a changed or translated
// text does not matter. Only the first menu is searched; the result is null if the item is not
// there.
MenuItem *SubmitItem(void)
{
    for (MenuItem *item = DDBMenus->FirstItem; item != nullptr; item = item->NextItem)
        if (item->UserData == reinterpret_cast<void *>(&SubmitMI))
            return item;
    return nullptr;
}

// An item that is missing counts as not offered, the same as a disabled one.
bool SubmitOffered(void)
{
    const MenuItem *item = SubmitItem();
    return item != nullptr && (item->Flags & ITEMENABLED) != 0;
}

// Ticks the window until the submission's answer has been shown (bounded).
void AwaitAnswer(size_t requestsBefore)
{
    // At most 500 passes of 10 ms, so about five seconds. Running out of time is not reported
    // here: the caller has to check the number of requests afterwards.
    for (int i = 0; i < 500 && EasyRequests().size() == requestsBefore; ++i) {
        SubmitTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Runs each submission against a local test server, which records what reaches it. The loaded
// entry and the configuration are global, so both are reset around each test.
class SubmitEntry : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Must come first: Configure asks the running server for its address.
        ASSERT_TRUE(server.Start());
        root = std::filesystem::path(dir.path());
        standard = ReadAll(TW_STANDARD_ENTRY);
        ForgetLoadedEntry();
    }
    void TearDown() override
    {
        ForgetLoadedEntry();
        // The configuration points into strings owned by this fixture, so it is reset before they
        // are destroyed.
        ResetConfiguration();
    }
    std::string Write(const std::string &relative, const std::string &text)
    {
        return dir.write(relative, text);
    }
    // Reads the disc in and loads the entry file at path; the offer after the
    // read is declined (the database root is empty anyway).
    void ReadAndLoad(const std::string &path)
    {
        // The disc is read in before the entry is loaded, since reading a disc forgets the entry
        // of the one before.
        ReadInBtClicked(0);
        // A failing ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_TRUE(LoadEntryFile(path.c_str(), 9));
    }
    void Configure(const char *email)
    {
        // Copied into members because the configuration keeps bare pointers to the text, which
        // must stay valid until TearDown.
        submitUrl = server.SubmitUrl();
        emailText = email;
        TTCddbSubmitUrl = submitUrl.data();
        TTCddbEmail = emailText.data();
        // With both lookups off, the requests the server records can only come from a submission,
        // so the tests can count them exactly.
        TTCddbLookup = false;
        TTMbLookup = false;
    }

    testsupport::ScratchDir dir{"tw-submit"};
    testsupport::CddbTestServer server{TW_LOOKUP_FIXTURES};
    std::filesystem::path root;
    std::string standard, submitUrl, emailText;
};

TEST_F(SubmitEntry, NothingSavedOrLoadedIsNotOfferedAndSaysSo)
{
    WithMainWindow(ThreeTracks(), [&] {
        Configure("jo@example.org");
        ReadInBtClicked(0);
        EXPECT_FALSE(SubmitOffered());
        // Taken after the disc was read, so that requesters shown by the read are not counted.
        const size_t before = EasyRequests().size();
        EXPECT_EQ(SubmitMI(), 1);
        const auto requests = EasyRequests();
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_EQ(requests.back().body, CMsg(MSG_SUBMIT_NOTHING_SAVED));
        EXPECT_TRUE(server.Recorded().empty());
    });
}

TEST_F(SubmitEntry, TheLoadedStandardEntryGoesOutAsItIsInTestMode)
{
    // The folder and the file name match the Category and Discid headers expected below.
    const std::string path = Write("rock/13029403", standard);
    WithMainWindow(ThreeTracks(), [&] {
        Configure("jo@example.org");
        ReadAndLoad(path);
        EXPECT_TRUE(SubmitOffered());
        // Compared whole: an entry already in the standard form must go out unchanged, byte for
        // byte.
        EXPECT_EQ(SubmittableEntryText(), standard);
        SeamAnswerEasy(1); // Send it!
        // SubmitMI adds one requester, the question, and returns; the server's reply adds a second
        // one during the ticks. So the count goes from before to before + 1 and then to before +
        // 2.
        const size_t before = EasyRequests().size();
        SubmitMI();
        ASSERT_EQ(EasyRequests().size(), before + 1) << "the question before sending";
        EXPECT_NE(EasyRequests().back().body.find("TEST"), std::string::npos);
        AwaitAnswer(before + 1);
        const auto recorded = server.Recorded();
        // Stops the test if nothing arrived, since the lines below index the first request.
        ASSERT_EQ(recorded.size(), 1u);
        EXPECT_EQ(recorded[0].method, "POST");
        EXPECT_EQ(recorded[0].Header("Submit-Mode"), "test");
        EXPECT_EQ(recorded[0].Header("Category"), "rock");
        EXPECT_EQ(recorded[0].Header("Discid"), "13029403");
        EXPECT_EQ(recorded[0].Header("User-Email"), "jo@example.org");
        EXPECT_EQ(recorded[0].body, standard);
        ASSERT_EQ(EasyRequests().size(), before + 2) << "the answer in words";
        EXPECT_NE(EasyRequests().back().body.find("nothing was stored"), std::string::npos);
    });
}

TEST_F(SubmitEntry, EscapeInTheQuestionSendsNothing)
{
    const std::string path = Write("rock/13029403", standard);
    WithMainWindow(ThreeTracks(), [&] {
        Configure("jo@example.org");
        ReadAndLoad(path);
        SeamAnswerEasy(0); // CANCEL!, as Escape answers
        SubmitMI();
        // Gives a submission started in spite of the cancel some ticks to reach the server before
        // the record is checked.
        for (int i = 0; i < 20; ++i)
            SubmitTick();
        EXPECT_TRUE(server.Recorded().empty());
    });
}

TEST_F(SubmitEntry, WithoutAnAddressNothingIsSentAndItSaysWhy)
{
    const std::string path = Write("rock/13029403", standard);
    WithMainWindow(ThreeTracks(), [&] {
        Configure("");
        ReadAndLoad(path);
        const size_t before = EasyRequests().size();
        SubmitMI();
        // Exactly one requester: the refusal comes in place of the question, not after it.
        ASSERT_EQ(EasyRequests().size(), before + 1);
        EXPECT_EQ(EasyRequests().back().body, CMsg(MSG_SUBMIT_NO_ADDRESS));
        EXPECT_TRUE(server.Recorded().empty());
    });
}

TEST_F(SubmitEntry, GenericTitlesAreRefusedHereWithTheRuleNamed)
{
    std::string generic = standard;
    for (const char *title : {"Opening", "Second Song", "Closing Time"}) {
        // All three titles must occur in the standard entry. If one were renamed there, find would
        // return npos and replace would throw std::out_of_range.
        const size_t at = generic.find(title);
        // The first letter gives the track number: Opening becomes Track 1, Second Song becomes
        // Track 2 and Closing Time becomes Track 3.
        const std::string number = std::to_string(title[0] == 'O' ? 1 : title[0] == 'S' ? 2 : 3);
        generic.replace(at, std::string(title).size(), "Track " + number);
    }
    const std::string path = Write("rock/13029403", generic);
    WithMainWindow(ThreeTracks(), [&] {
        Configure("jo@example.org");
        ReadAndLoad(path);
        const size_t before = EasyRequests().size();
        SubmitMI();
        ASSERT_EQ(EasyRequests().size(), before + 1) << "no question: the rules are broken";
        const std::string body = EasyRequests().back().body;
        // Looks for the rule's own message inside the body, so the text around it may change
        // freely.
        EXPECT_NE(body.find(CMsg(EntryRuleMessage(EntryRule::GenericTrackTitle))), std::string::npos) << body;
        EXPECT_TRUE(server.Recorded().empty());
    });
}

TEST_F(SubmitEntry, ADefaultFormSaveIsSentInTheStandardFormAndANewDiscForgetsIt)
{
    const std::string path = Write("Rock/13029403", standard);
    WithMainWindow(ThreeTracks(), [&] {
        Configure("jo@example.org");
        // Set after Configure and before the load, so that the entry is treated as a default-form
        // one from the start.
        TTEntryFormatStandard = false;
        ReadAndLoad(path);
        // The loaded file is in the standard form; a default-form save of it
        // is sent as the standard form of the same values.
        RememberSavedEntry(path.c_str());
        const std::string text = SubmittableEntryText();
        // The text must begin with this line, which marks the standard form; finding it further
        // down would not do.
        EXPECT_EQ(text.rfind("# xmcd\n", 0), 0u);
        EXPECT_NE(text.find("DTITLE=Some Band / Some Album\n"), std::string::npos);
        EXPECT_NE(text.find("TTITLE2=Closing Time\n"), std::string::npos);
        // The converted text has to pass the same rules that are checked before sending.
        EXPECT_TRUE(CheckEntryRules(text).empty());
        EXPECT_TRUE(SubmitOffered());

        // The drive is closed and opened again with a different table of contents. The entry is
        // expected to be forgotten once ReadInBtClicked has read the new disc, leaving the menu
        // item disabled and the text empty.
        closeCDDevice();
        ASSERT_EQ(openCDDevice(uitest::WriteToc("two.toc", "1 2 30000 150 15000").c_str(), 0), 0);
        ReadInBtClicked(0);
        EXPECT_FALSE(SubmitOffered());
        EXPECT_TRUE(SubmittableEntryText().empty());
    });
}

} // namespace

// The disc's catalogue number and ISRCs in the entry: written after
// PLAYORDER with ENTRYIDS=YES, never without it, and kept by a loaded entry.
#include <fstream>
#include <sstream>

#include "dbfile/entry_reader.h"
#include "dbfile/entry_rules.h"
#include "disc/disc_codes.h"
#include "disc/read_disc.h"
#include "drive/scsi_transport.h"
#include "platform/virtual/virtual_drive_faults.h"
#include "support/writer_fixture.h"

namespace
{

// The keys of an entry from PLAYORDER on, one "KEY=value" a line.
std::string TailFromPlayOrder(const std::string &entry)
{
    const size_t at = entry.find("\nPLAYORDER=");
    return at == std::string::npos ? std::string() : entry.substr(at + 1);
}

TEST_F(WriterTest, DiscCodesFollowPlayOrderBeforeKeptKeysInBothForms)
{
    discInfo.numberOfTracks = 2;
    discInfo.outputDiskID = 0x0b000102;
    EntryValues values;
    values.playOrder = "2,1";
    values.otherKeys = {{"DNOTES", "kept"}};
    values.discCodeKeys = {{"MCN", "5099749534728"}, {"ISRC1", "GBAYE0601498"}};
    const std::string expected = "PLAYORDER=2,1\nMCN=5099749534728\nISRC1=GBAYE0601498\nDNOTES=kept\n";
    for (const EntryForm form : {EntryForm::Default, EntryForm::Standard})
        EXPECT_EQ(TailFromPlayOrder(WrittenEntry(discInfo, values, form)), expected);
}

// The nineteen-track sheet read through the virtual drive, as Save would
// write its entry.
class EntryCodesTest : public WriterTest
{
  protected:
    void SetUp() override
    {
        WriterTest::SetUp();
        VirtualDriveResetFaults();
        VirtualDriveKeepLog(true);
        ForgetDiscCodes();
        TTEntryIds = false;
        TTReadIds = true;
        std::ifstream in(std::string(TW_DISC_FIXTURES) + "/nineteen-codes.cue");
        std::stringstream text;
        text << in.rdbuf();
        dir.sparse("nineteen-codes.bin", 293207 - 150);
        ASSERT_EQ(openCDDevice(dir.write("nineteen-codes.cue", text.str()).c_str(), 0), 0);
        ASSERT_EQ(generateCDInformation("ignored", 0), 0);
        ASSERT_EQ(discInfo.numberOfTracks, 19);
        VirtualDriveClearLog();
    }
    void TearDown() override
    {
        closeCDDevice();
        TTEntryIds = false;
        ForgetDiscCodes();
        VirtualDriveResetFaults();
        WriterTest::TearDown();
    }
    static size_t SubChannelAsks()
    {
        size_t asks = 0;
        for (const VirtualCommand &c : VirtualDriveCommandLog())
            asks += !c.block.empty() && c.block[0] == 0x42 ? 1 : 0;
        return asks;
    }
    testsupport::ScratchDir dir;
};

// ISRC10 and ISRC11 (tracks 11 and 12) share a code and are written for neither.
constexpr const char *kNineteenCodes = "MCN=5099749534728\n"
                                       "ISRC0=GBTWR0700001\nISRC1=GBTWR0700002\nISRC2=GBTWR0700003\n"
                                       "ISRC3=GBTWR0700004\nISRC4=GBTWR0700005\nISRC5=GBTWR0700006\n"
                                       "ISRC6=GBTWR0700007\nISRC7=GBTWR0700008\nISRC8=GBTWR0700009\n"
                                       "ISRC9=GBTWR0700010\nISRC12=GBTWR0700013\nISRC13=GBTWR0700014\n"
                                       "ISRC14=GBTWR0700015\nISRC15=GBTWR0700016\nISRC16=GBTWR0700017\n"
                                       "ISRC17=GBTWR0700018\nISRC18=GBTWR0700019\n";

TEST_F(EntryCodesTest, EntryIdsWritesTheCheckedCodesAndTheDefaultWritesNone)
{
    for (const EntryForm form : {EntryForm::Default, EntryForm::Standard}) {
        TTEntryIds = false;
        VirtualDriveClearLog();
        EXPECT_EQ(TailFromPlayOrder(Entry(form)), "PLAYORDER=\n");
        EXPECT_EQ(SubChannelAsks(), 0u) << "without ENTRYIDS the drive is not asked";

        TTEntryIds = true;
        EXPECT_EQ(TailFromPlayOrder(Entry(form)), std::string("PLAYORDER=\n") + kNineteenCodes);
        EXPECT_EQ(SubChannelAsks(), form == EntryForm::Default ? 20u : 0u) << "asked once for both saves";
    }
    // A submission sends the entry without them: the server knows no such keys.
    const std::string body = EntrySubmitBody(Entry(EntryForm::Standard));
    EXPECT_EQ(body.find("MCN="), std::string::npos);
    EXPECT_EQ(body.find("ISRC"), std::string::npos);
    for (const EntryRuleBreak &rule : CheckEntryRules(body))
        EXPECT_NE(rule.rule, EntryRule::UnknownKey) << "line " << rule.line;
}

// A loaded entry keeps the keys: written back as they were without
// ENTRYIDS, and replaced (never doubled) by the disc's own with it.
TEST_F(EntryCodesTest, ALoadedEntryKeepsItsCodesAndTheDiscsReplaceThem)
{
    TTEntryIds = true;
    std::string saved = Entry(EntryForm::Standard);
    EntryRecord record;
    ASSERT_EQ(ReadEntryText(saved, 19, record).status, EntryReadStatus::Ok);
    ASSERT_EQ(record.otherKeys.size(), 18u);
    EXPECT_EQ(record.otherKeys.front(), (std::pair<std::string, std::string>{"MCN", "5099749534728"}));

    // Another program's key and an older code stay beside them.
    record.otherKeys.emplace_back("DID3", "12");
    record.otherKeys[0].second = "0731454797924";
    loadedEntry.present = true;
    loadedEntry.record = record;

    TTEntryIds = false;
    std::string tail = TailFromPlayOrder(Entry(EntryForm::Standard));
    EXPECT_EQ(tail.substr(0, tail.find('\n', 11) + 1), "PLAYORDER=\nMCN=0731454797924\n");
    EXPECT_NE(tail.find("\nISRC18=GBTWR0700019\nDID3=12\n"), std::string::npos) << tail;

    TTEntryIds = true;
    tail = TailFromPlayOrder(Entry(EntryForm::Standard));
    EXPECT_EQ(tail, std::string("PLAYORDER=\n") + kNineteenCodes + "DID3=12\n");
}

} // namespace

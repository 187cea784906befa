// The CDDB protocol's text work: request URLs, replies of every code, and
// the text decoding of level 6.
#include <gtest/gtest.h>

#include "lookup/cddb_protocol.h"

namespace
{

// Checks the text side of the lookup without a server: commands and URLs on the way out, replies
// and entry text on the way in. An address is split into user and host, which go into the hello
// field next to the encoded command. Each reply is sorted into one CddbReplyKind; a query reply
// brings matches, while a read reply must also name the disc asked for before its entry is
// accepted.
TEST(CddbRequest, QueryCommandAndUrlCarryTheDiscTheAddressAndLevel6)
{
    const std::string command = CddbQueryCommand(0x13029403, {150, 16725, 33750}, 446);
    EXPECT_EQ(command, "cddb query 13029403 3 150 16725 33750 446");
    std::string user, host;
    ASSERT_TRUE(CddbSplitAddress("jo+cd@mail.example.org", &user, &host));
    EXPECT_EQ(CddbRequestUrl("http://h/~cddb/cddb.cgi", command, user, host, "1.1"),
              "http://h/~cddb/cddb.cgi?cmd=cddb+query+13029403+3+150+16725+33750+446"
              "&hello=jo%2Bcd+mail.example.org+Trackwright+1.1&proto=6");
    // A server address with its own query part gets the fields after "&".
    EXPECT_EQ(CddbRequestUrl("https://h/c?x=1", "cddb read rock 1", "u", "h", "1.1"),
              "https://h/c?x=1&cmd=cddb+read+rock+1&hello=u+h+Trackwright+1.1&proto=6");
}

TEST(CddbRequest, AnAddressNeedsAUserAndAHost)
{
    std::string user, host;
    // These lack the user, the host or the @, or have a space in the user, which would break the
    // space-separated hello field.
    for (const char *bad : {"", "nobody", "@host", "user@", "us er@host"})
        EXPECT_FALSE(CddbSplitAddress(bad, &user, &host)) << bad;
    // The split is at the last @, so an earlier one stays in the user.
    ASSERT_TRUE(CddbSplitAddress("a@b@c", &user, &host));
    EXPECT_EQ(user, "a@b");
    EXPECT_EQ(host, "c");
}

struct QueryCase {
    const char *reply;
    CddbReplyKind kind;
    size_t matches;
    bool exact;
    const char *text; // the server's line kept for the message
};

TEST(CddbQueryReply, EveryCodeHasItsMeaning)
{
    // A right code is not enough: "200 rock" is a whole line but lacks the identifier and title,
    // so it counts as WrongCode. NoLineEnd covers more than a cut line; a list without its final
    // dot or without a match gets it too.
    const QueryCase cases[] = {
        {"200 rock 13029403 Artist / Title\r\n", CddbReplyKind::Matches, 1, true, ""},
        {"210 Found exact matches\r\nrock 13029403 A / B\r\njazz 13029403 C / D\r\n.\r\n",
         CddbReplyKind::Matches, 2, true, ""},
        {"211 Found inexact matches\nmisc 13029404 E / F\n.\n", CddbReplyKind::Matches, 1, false, ""},
        {"202 No match for disc ID 13029403.\r\n", CddbReplyKind::NoMatch, 0, false, ""},
        {"403 Database entry is corrupt.\r\n", CddbReplyKind::Refused, 0, false,
         "403 Database entry is corrupt."},
        {"409 No handshake.\r\n", CddbReplyKind::Refused, 0, false, "409 No handshake."},
        {"500 Command syntax error.\r\n", CddbReplyKind::Refused, 0, false, "500 Command syntax error."},
        {"530 Server error, server timeout.\r\n", CddbReplyKind::Refused, 0, false,
         "530 Server error, server timeout."},
        // Codes CDDB does not give to a query, and text that is no reply at all.
        {"201 OK, read/write allowed\r\n", CddbReplyKind::WrongCode, 0, false, "201 OK, read/write allowed"},
        {"<html><body>It works!</body></html>\n", CddbReplyKind::WrongCode, 0, false,
         "<html><body>It works!</body></html>"},
        {"", CddbReplyKind::WrongCode, 0, false, ""},
        {"200 rock\r\n", CddbReplyKind::WrongCode, 0, false, "200 rock"},
        // A line without its end, a list without its ".", an empty list.
        {"200 rock 13029403 Artist / Title", CddbReplyKind::NoLineEnd, 0, false, ""},
        {"210 Found exact matches\r\nrock 13029403 A / B\r\n", CddbReplyKind::NoLineEnd, 0, false, ""},
        {"211 Found inexact matches\r\n.\r\n", CddbReplyKind::NoLineEnd, 0, false, ""},
    };
    for (const QueryCase &c : cases) {
        const CddbReply reply = ParseCddbQueryReply(c.reply);
        EXPECT_EQ(reply.kind, c.kind) << c.reply;
        EXPECT_EQ(reply.matches.size(), c.matches) << c.reply;
        EXPECT_EQ(reply.exact, c.exact) << c.reply;
        // An empty text means that the field is not compared, not that it must be empty.
        if (*c.text != '\0') {
            EXPECT_EQ(reply.text, c.text) << c.reply;
        }
    }
    // Only the first two spaces separate fields; the rest of the line, slashes included, is the
    // title. The words after the code 210 do not matter.
    const CddbReply list = ParseCddbQueryReply("210 x\r\nrock 13029403 A / B / C\r\n.\r\n");
    ASSERT_EQ(list.matches.size(), 1u);
    EXPECT_EQ(list.matches[0].category, "rock");
    EXPECT_EQ(list.matches[0].discid, "13029403");
    EXPECT_EQ(list.matches[0].title, "A / B / C");
}

TEST(CddbReadReply, TheEntryOfTheDiscAskedForOrWhyNot)
{
    const CddbReply good =
        ParseCddbReadReply("210 rock 13029403 CD database entry follows\r\n# xmcd\r\nDISCID=13029403\r\n"
                           "DTITLE=A / B\r\n.\r\n",
                           "13029403");
    ASSERT_EQ(good.kind, CddbReplyKind::Entry);
    // The status line and the closing dot are gone, and each CR LF has become a plain LF.
    EXPECT_EQ(good.entry, "# xmcd\nDISCID=13029403\nDTITLE=A / B\n");

    // The identifier may be one of a list, in either case, on a continued line.
    EXPECT_EQ(
        ParseCddbReadReply("210 rock 13029403\nDISCID=0badd15c,1302\nDISCID=9403\n.\n", "13029403").kind,
        CddbReplyKind::Entry);
    // In the case before, two DISCID lines join to "0badd15c,13029403"; here a space after the
    // comma must not spoil the match.
    EXPECT_EQ(ParseCddbReadReply("210 rock 13029403\nDISCID=0badd15c, 13029403\n.\n", "13029403").kind,
              CddbReplyKind::Entry);
    EXPECT_EQ(ParseCddbReadReply("210 rock 13029403\nDISCID=0BADD15C\n.\n", "0badd15c").kind,
              CddbReplyKind::Entry);

    const CddbReply other = ParseCddbReadReply("210 rock 13029403\nDISCID=0badd15c\n.\n", "13029403");
    EXPECT_EQ(other.kind, CddbReplyKind::DiscMismatch);
    // The identifier found is kept, so that the message can name it beside the one asked for.
    EXPECT_EQ(other.text, "0badd15c");
    // An entry without a DISCID line cannot be tied to the disc and is turned away as a mismatch.
    EXPECT_EQ(ParseCddbReadReply("210 rock 13029403\nDTITLE=A / B\n.\n", "13029403").kind,
              CddbReplyKind::DiscMismatch);

    for (const char *refusal :
         {"401 rock 13029403 No such CD entry in database.\r\n", "402 Server error.\r\n",
          "403 Database entry is corrupt.\r\n", "409 No handshake.\r\n"})
        EXPECT_EQ(ParseCddbReadReply(refusal, "13029403").kind, CddbReplyKind::Refused) << refusal;
    // The code 200 answers a query but not a read, so the same line is good there and wrong here.
    EXPECT_EQ(ParseCddbReadReply("200 rock 13029403 A / B\r\n", "13029403").kind, CddbReplyKind::WrongCode);
    // The identifier matches, yet without the closing dot the entry may be incomplete and is not
    // accepted.
    EXPECT_EQ(ParseCddbReadReply("210 rock 13029403\r\nDISCID=13029403\r\n", "13029403").kind,
              CddbReplyKind::NoLineEnd);
    // Completeness is judged before the identifier: the cut "1302" is reported as a missing end,
    // not as another disc.
    EXPECT_EQ(ParseCddbReadReply("210 rock 13029403\r\nDISCID=1302", "13029403").kind,
              CddbReplyKind::NoLineEnd);
}

TEST(CddbText, Utf8StaysAndAnythingElseIsReadAsLatin1)
{
    EXPECT_EQ(CddbDecodeText("Caf\xC3\xA9 \xE2\x82\xAC"), "Caf\xC3\xA9 \xE2\x82\xAC");
    // E9 alone is no UTF-8, so it is taken as the Latin-1 character U+00E9 and written as C3 A9.
    EXPECT_EQ(CddbDecodeText("Caf\xE9"), "Caf\xC3\xA9");
    // A cut sequence, an overlong form and a surrogate are not UTF-8 either.
    EXPECT_EQ(CddbDecodeText("\xC3"), "\xC3\x83");
    // C0 AF is an overlong slash. Each byte is converted by itself: C0 becomes C3 80 and AF
    // becomes C2 AF.
    EXPECT_EQ(CddbDecodeText("\xC0\xAF"), "\xC3\x80\xC2\xAF");
    // These three bytes would encode the surrogate U+D800, so they too are converted one by one,
    // into six bytes.
    EXPECT_EQ(CddbDecodeText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");
}

} // namespace

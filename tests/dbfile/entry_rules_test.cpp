// The server's rules checked on an entry's text: a standard-form entry
// passes, and each change that breaks one rule is named with its line. Then
// the body that is sent.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dbfile/entry_rules.h"
#include "support/entry_rule_cases.h"
#include "support/read_file.h"

namespace
{

using testsupport::ReadFile;
using testsupport::RefusedEntries;
using testsupport::RefusedEntry;
using testsupport::Replace;
using testsupport::StandardEntry;

using Broken = testsupport::BrokenRules;

// Entry texts are run through CheckEntryRules and the breaks compared, as pairs of rule and line,
// with the expected list. Most start from StandardEntry, which breaks no rule, and change one
// thing in it, so that a break can be traced to that change. BrokenRules collects the pairs and
// Describe turns them into text for the comparison. The last tests check what EntrySubmitBody
// leaves out of an entry before it is sent, and which disc ID EntryFirstDiscId takes from it.
Broken BrokenRules(const std::string &text)
{
    Broken broken;
    for (const EntryRuleBreak &b : CheckEntryRules(text)) {
        EXPECT_STREQ(b.description, EntryRuleMessage(b.rule).text);
        broken.emplace_back(b.rule, b.line);
    }
    return broken;
}

// Comparing this text and not the pairs makes a failed check print the rules in words. The order
// of the breaks counts, and an empty list gives "(nothing)".
std::string Describe(const Broken &broken)
{
    std::string text;
    for (const auto &[rule, line] : broken)
        text += std::string(EntryRuleMessage(rule).text) + " @" + std::to_string(line) + "; ";
    return text.empty() ? "(nothing)" : text;
}

TEST(EntryRules, StandardFormEntriesPassEveryRule)
{
    struct Valid {
        const char *name;
        void (*change)(std::string &);
    };
    // Each row stays just inside a rule. The long title is 8 bytes of "TTITLE0=", 247 of text and
    // 1 line feed, 256 in all. In the DISCID list the entry's own number comes second, which is
    // enough.
    const Valid cases[] = {
        {"the fixture", [](std::string &) {}},
        {"CR LF line ends",
         [](std::string &t) {
             // Built in a second string, because inserting into t while walking through it would
             // invalidate the loop.
             std::string crlf;
             for (char c : t)
                 crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             t = crlf;
         }},
        {"no year", [](std::string &t) { Replace(t, "DYEAR=1999", "DYEAR="); }},
        {"a DISCID list", [](std::string &t) { Replace(t, "DISCID=13029403", "DISCID=a1b2c303, 13029403"); }},
        {"a line of 256 bytes with its end",
         [](std::string &t) { Replace(t, "TTITLE0=Opening", "TTITLE0=" + std::string(247, 'o')); }},
        {"a title continued on a second line",
         [](std::string &t) { Replace(t, "TTITLE0=Opening\n", "TTITLE0=Open\nTTITLE0=ing\n"); }},
        {"UTF-8 titles", [](std::string &t) { Replace(t, "Second Song", "Zw\xC3\xB6lf \xE2\x82\xAC"); }},
        {"a track number that is not the track's",
         [](std::string &t) { Replace(t, "Second Song", "Track 7"); }},
        {"titles that only start like a placeholder",
         [](std::string &t) {
             Replace(t, "Opening", "Tracks of My Tears");
             Replace(t, "Closing Time", "Trackwright");
         }},
        {"one title blank", [](std::string &t) { Replace(t, "TTITLE1=Second Song", "TTITLE1="); }},
        {"no revision line", [](std::string &t) { Replace(t, "# Revision: 0\n", ""); }},
        {"a disc length in secs", [](std::string &t) { Replace(t, "662 seconds", "662 secs"); }},
        {"an artist who is not new", [](std::string &t) { Replace(t, "Some Band", "The New Artists"); }},
    };
    for (const Valid &c : cases) {
        // A new copy for each case, so that changes do not add up.
        std::string text = StandardEntry();
        c.change(text);
        EXPECT_EQ(Describe(BrokenRules(text)), "(nothing)") << c.name;
    }

    // The lookup's fixture: another client's entry as a server sends it.
    std::string served = ReadFile(TW_LOOKUP_FIXTURES "/exact/read-rock-a30c950c");
    // Cuts off the server's status line, which comes before the entry.
    served = served.substr(served.find('\n') + 1);
    // The line with a single period ends the server's answer and is not part of the entry.
    // Searching from the end passes over titles that end in a period.
    served = served.substr(0, served.rfind(".\r\n"));
    EXPECT_EQ(Describe(BrokenRules(served)), "(nothing)");
}

TEST(EntryRules, EachBrokenRuleIsNamedWithItsLine)
{
    std::set<EntryRule> named;
    for (const RefusedEntry &c : RefusedEntries()) {
        std::string text = StandardEntry();
        c.change(text);
        // The full list is compared, so a change that breaks a second rule as a side effect must
        // name that one too.
        EXPECT_EQ(Describe(BrokenRules(text)), Describe(c.broken)) << c.name;
        for (const auto &[rule, line] : c.broken)
            named.insert(rule);
    }
    // Every rule has its case, and its own text.
    std::set<std::string> texts;
    // Takes GenericDiscTitle as the last rule and the values as running from 0 without gaps. A
    // rule added after it would not be checked until this bound moves.
    for (int r = 0; r <= static_cast<int>(EntryRule::GenericDiscTitle); ++r) {
        EXPECT_TRUE(named.count(static_cast<EntryRule>(r))) << "no case for rule " << r;
        texts.insert(EntryRuleMessage(static_cast<EntryRule>(r)).text);
    }
    // A set drops duplicates, so two rules with the same text make the count too small.
    EXPECT_EQ(texts.size(), static_cast<size_t>(EntryRule::GenericDiscTitle) + 1);
}

// The default form is no submission: its offsets are not where the server
// reads them, and its first line is not "# xmcd".
TEST(EntryRules, TheDefaultFormIsRefused)
{
    const Broken broken = BrokenRules(ReadFile(TW_WRITER_FIXTURES "/13029403.expected"));
    // Collected without the lines: the test asks only that these rules are among the broken ones,
    // not that they are the only ones.
    std::set<EntryRule> rules;
    for (const auto &[rule, line] : broken)
        rules.insert(rule);
    EXPECT_TRUE(rules.count(EntryRule::FirstComment)) << Describe(broken);
    EXPECT_TRUE(rules.count(EntryRule::NoOffsets)) << Describe(broken);
    EXPECT_TRUE(rules.count(EntryRule::GenericTrackTitle)) << Describe(broken);
    EXPECT_FALSE(CheckEntryRules("").empty());
}

TEST(EntrySubmitBody, LocalKeysAreLeftOutAndThePlayOrderIsSentEmpty)
{
    std::string text = StandardEntry();
    Replace(text, "DYEAR=", "TARTIST0=Someone\nDYEAR=");
    // The play order covers two lines with different line ends. One line remains, emptied but with
    // its own CR LF, which is why the expected text has "\r\n" there; the second is dropped with
    // the local keys.
    Replace(text, "PLAYORDER=\n",
            "PLAYORDER=2,1,\r\nPLAYORDER=3\nDISC_MCN=5099749534728\nTISRC0=GBAYE6700012\n");
    std::string expected = StandardEntry();
    Replace(expected, "PLAYORDER=\n", "PLAYORDER=\r\n");
    EXPECT_EQ(EntrySubmitBody(text), expected);

    // A standard entry goes as it is, byte for byte; the lines that are no
    // keys stay for the rules to refuse.
    EXPECT_EQ(EntrySubmitBody(StandardEntry()), StandardEntry());
    // The last line has no line feed and must not gain one, and only the first "=" separates key
    // and value.
    EXPECT_EQ(EntrySubmitBody("# xmcd\n\nnot a key\nDTITLE=a=b"), "# xmcd\n\nnot a key\nDTITLE=a=b");
}

TEST(EntrySubmitBody, TheFirstDiscIdInLowerCase)
{
    EXPECT_EQ(EntryFirstDiscId(StandardEntry()), "13029403");
    // The first number of the list is taken, even when another one follows. A value that is not
    // hexadecimal, or a DISCID inside a comment, gives an empty string.
    EXPECT_EQ(EntryFirstDiscId("# xmcd\nDISCID=A1B2C303, 13029403\n"), "a1b2c303");
    EXPECT_EQ(EntryFirstDiscId("# xmcd\nDISCID=xyz\n"), "");
    EXPECT_EQ(EntryFirstDiscId("# DISCID=13029403\n"), "");
}

} // namespace

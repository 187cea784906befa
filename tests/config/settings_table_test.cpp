// The settings table row by row: each key reaches its own value and no
// other, the built-in values are where the program starts and where a reset
// returns, and docs/using.md lists what the table prints.
#include "support/captured_output.h"
#include "support/read_file.h"
#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

#include "app/startup.h"
#include "config/settings.h"
#include "platform/test_seams.h"

namespace
{

// The value a row holds after an icon without its key: the built-in one,
// except for the unit.
template <class Kind> auto WithoutKey(const Kind &s)
{
    return BuiltInValue(s);
}
int32_t WithoutKey(const UnitSetting &s)
{
    return s.withoutKey;
}

bool AtBuiltIn(const Setting &row)
{
    return std::visit([](const auto &s) { return *s.value == BuiltInValue(s); }, row.kind);
}
bool AtWithoutKey(const Setting &row)
{
    return std::visit([](const auto &s) { return *s.value == WithoutKey(s); }, row.kind);
}

std::string Held(const TextSetting &s)
{
    return *s.value != nullptr ? *s.value : "(null)";
}
std::string Held(const UnitSetting &s)
{
    return std::to_string(*s.value);
}
std::string Held(const WordSetting &s)
{
    return *s.value ? "on" : "off";
}
std::string Held(const RangeSetting &s)
{
    return std::to_string(*s.value);
}
std::string Held(const Setting &row)
{
    return std::visit([](const auto &s) { return Held(s); }, row.kind);
}

// A value the icon can give that differs from the built-in one, and what the
// row then holds.
struct Change {
    std::string value, held;
};
Change Changed(const TextSetting &)
{
    return {"changed", "changed"};
}
Change Changed(const UnitSetting &)
{
    return {"7", "7"};
}
Change Changed(const WordSetting &s)
{
    return {s.word, s.whenSaid ? "on" : "off"};
}
Change Changed(const RangeSetting &s)
{
    const std::string number = std::to_string(s.low != s.builtIn ? s.low : s.high);
    return {number, number};
}
std::string ChangedEntry(const Setting &row)
{
    return std::string(row.key.text) + "=" +
           std::visit([](const auto &s) { return Changed(s).value; }, row.kind);
}

// Whether each row held its built-in value when the program was loaded,
// before any test or start-up changed one.
const std::vector<bool> kAtBuiltInWhenLoaded = [] {
    std::vector<bool> at;
    for (const Setting &row : SettingsTable())
        at.push_back(AtBuiltIn(row));
    return at;
}();

class SettingsTableTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetupCatalog(); // the translated keys come from the catalog
        ResetConfiguration();
    }
    void TearDown() override
    {
        SeamResetBase();
        ResetConfiguration();
    }
    // Text values point into the lines, so they live as long as the test,
    // as a loaded icon's do.
    int32_t Process(const std::vector<std::string> &lines)
    {
        std::vector<char *> list;
        for (const std::string &line : lines)
            list.push_back(kept.emplace_back(line).data());
        list.push_back(nullptr);
        return processToolTypes(list.data());
    }
    std::list<std::string> kept;
};

TEST_F(SettingsTableTest, EachKeySetsItsOwnValueAndNoOther)
{
    for (const Setting &row : SettingsTable()) {
        SCOPED_TRACE(row.key.text);
        ResetConfiguration();
        ASSERT_EQ(Process({ChangedEntry(row)}), 0);
        EXPECT_EQ(Held(row), std::visit([](const auto &s) { return Changed(s).held; }, row.kind));
        for (const Setting &other : SettingsTable()) {
            if (&other == &row)
                continue;
            EXPECT_TRUE(AtWithoutKey(other)) << other.key.text << " holds " << Held(other);
        }
    }
}

TEST_F(SettingsTableTest, TheProgramStartsAndResetsToTheBuiltInValues)
{
    const auto rows = SettingsTable();
    ASSERT_EQ(kAtBuiltInWhenLoaded.size(), rows.size());
    std::vector<std::string> everyKey;
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_TRUE(kAtBuiltInWhenLoaded[i]) << rows[i].key.text;
        everyKey.push_back(ChangedEntry(rows[i]));
    }
    ASSERT_EQ(Process(everyKey), 0);
    for (const Setting &row : rows)
        EXPECT_FALSE(AtBuiltIn(row)) << row.key.text;
    ResetConfiguration();
    for (const Setting &row : rows)
        EXPECT_TRUE(AtBuiltIn(row)) << row.key.text << " holds " << Held(row);
}

TEST_F(SettingsTableTest, ANumberKeepsBothEndsOfItsRangeAndNothingBeyond)
{
    for (const Setting &row : SettingsTable()) {
        const auto *range = std::get_if<RangeSetting>(&row.kind);
        if (range == nullptr)
            continue;
        const struct {
            int32_t given, held;
        } cases[] = {
            {range->low, range->low},
            {range->high, range->high},
            {range->low - 1, range->builtIn},
            {range->high + 1, range->builtIn},
        };
        for (const auto &c : cases) {
            ResetConfiguration();
            ASSERT_EQ(Process({std::string(row.key.text) + "=" + std::to_string(c.given)}), 0);
            EXPECT_EQ(*range->value, c.held) << row.key.text << "=" << c.given;
        }
    }
}

// Without the icon service the text lookups answer null and keep what is
// there; the numbers and words read as an icon without their keys would,
// except that the unit is read as 0 whatever its row says.
TEST_F(SettingsTableTest, WithoutTheIconServiceTextsKeepTheirValues)
{
    std::vector<std::string> everyKey;
    for (const Setting &row : SettingsTable())
        everyKey.push_back(ChangedEntry(row));
    ASSERT_EQ(Process(everyKey), 0);

    SeamFailLibrary("icon.library", true);
    ASSERT_EQ(Process(everyKey), 0);
    for (const Setting &row : SettingsTable()) {
        SCOPED_TRACE(row.key.text);
        if (const auto *text = std::get_if<TextSetting>(&row.kind)) {
            EXPECT_STREQ(*text->value, "changed");
        } else if (std::holds_alternative<UnitSetting>(row.kind)) {
            EXPECT_EQ(Held(row), "0");
        } else {
            EXPECT_TRUE(AtBuiltIn(row)) << Held(row);
        }
    }
}

// The settings list of the docs is the table's own print-out; on a change,
// paste the text this prints between the markers.
TEST_F(SettingsTableTest, TheDocsListTheTable)
{
    const std::string doc = testsupport::ReadFile(TW_USING_DOC);
    const std::string open = "<!-- settings -->\n", close = "<!-- /settings -->";
    const size_t from = doc.find(open);
    ASSERT_NE(from, std::string::npos) << TW_USING_DOC << " has no " << open;
    const size_t to = doc.find(close, from);
    ASSERT_NE(to, std::string::npos) << TW_USING_DOC << " has no " << close;

    testsupport::CapturedOutput out;
    PrintSettingsTable(out.stream());
    const std::string printed = out.take();
    EXPECT_EQ(doc.substr(from + open.size(), to - from - open.size()), printed)
        << "the list in " << TW_USING_DOC << " should read:\n"
        << printed;
}

} // namespace

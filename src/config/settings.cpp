// The settings table, the globals it fills, and reading and resetting them.
#include "config/settings.h"

#include <strings.h>

#include <array>

#include "common/tooltypes.h"

namespace
{
// Built-in texts: used when no icon is found, and when an icon lacks a key.
char defaultDeviceName[] = "a1ide.device";
char defaultDBasePathName[] = "FreeDB:Discs";
char defaultHelpViewer[] = "System:Utilities/MultiView";
char defaultHelpFile[] = "Trackwright.guide";
char defaultCddbServer[] = "http://gnudb.gnudb.org/~cddb/cddb.cgi";
char defaultCddbEmail[] = "";
char defaultCddbSubmitUrl[] = "https://gnudb.gnudb.org/~cddb/submit.cgi";

constexpr std::array kSettings{
    Setting{
        TranslatedKey(DeviceName), TextSetting{&TTDeviceName, defaultDeviceName},
        "drive node (`/dev/sr0`, `/dev/sg1`), disc image (TOC file or cue sheet), or another name meaning "
        "`/dev/sr<unit>`"},
    // Without any icon the unit is 1; an icon that lacks the key gives 0.
    Setting{TranslatedKey(UnitNumber), UnitSetting{.value = &TTUnit, .withoutIcon = 1, .withoutKey = 0},
            "unit for a name that is not a path"},
    Setting{TranslatedKey(DBasePathName), TextSetting{&TTDBasePathName, defaultDBasePathName},
            "database root; `~/` is the home directory"},
    Setting{FixedKey(kEntryFormatKey),
            WordSetting{.value = &TTEntryFormatStandard, .word = "STANDARD", .whenSaid = true},
            "on: entries in the standard form that CD-database readers (libcddb, KCDDB, Grip, abcde) read; "
            "off: Trackwright's own form"},
    Setting{FixedKey(kGenreFoldersKey),
            WordSetting{.value = &TTGenreFoldersLowercase, .word = "LOWERCASE", .whenSaid = true},
            "on: entries filed under the readers' category folders `blues classical country data folk jazz "
            "misc newage reggae rock soundtrack`, made (with a missing root) on save; off: folders named as "
            "the genres, which must exist"},
    Setting{TranslatedKey(HelpViewer), TextSetting{&TTHelpViewer, defaultHelpViewer},
            "command line that shows the help document; may carry options"},
    Setting{TranslatedKey(HelpFile), TextSetting{&TTHelpFile, defaultHelpFile}, "the help document"},
    Setting{FixedKey(kCddbEmailKey), TextSetting{&TTCddbEmail, defaultCddbEmail},
            "your e-mail address (`user@host`) for the online lookup; empty: no lookup, nothing sent "
            "(docs/lookup.md)"},
    Setting{FixedKey(kCddbServerKey), TextSetting{&TTCddbServer, defaultCddbServer},
            "the CDDB server's cgi address (`http://` or `https://`)"},
    // Only NO turns the lookup off: any other value leaves it to the address.
    Setting{FixedKey(kCddbLookupKey), WordSetting{.value = &TTCddbLookup, .word = "NO", .whenSaid = false},
            "the online lookup, off even with an address"},
    // Out of range keeps the built-in 10 seconds rather than an endless wait.
    Setting{FixedKey(kCddbTimeoutKey),
            RangeSetting{.value = &TTCddbTimeout, .low = 1, .high = 300, .builtIn = kDefaultCddbTimeout},
            "seconds to wait for each lookup answer"},
    Setting{FixedKey(kCddbSubmitKey), TextSetting{&TTCddbSubmitUrl, defaultCddbSubmitUrl},
            "the CDDB server's submission cgi address, for PROJECT → Submit to gnudb.."},
    // Test submissions unless the user asks for real ones in so many words.
    Setting{FixedKey(kCddbSubmitModeKey),
            WordSetting{.value = &TTCddbSubmitReal, .word = "SUBMIT", .whenSaid = true},
            "`SUBMIT`: real submissions; anything else: test submissions, checked by the server and not "
            "stored"},
};

// Reached only when a global has no row: the build stops at its definition.
void NoRowKeepsThisValue() {}

// The built-in value of the row that keeps *storage, for the globals' own
// definitions, so that a default is written once.
template <class Kind, class T> consteval T BuiltInFor(const T *storage)
{
    for (const Setting &row : kSettings)
        if (const Kind *kind = std::get_if<Kind>(&row.kind); kind != nullptr && kind->value == storage)
            return BuiltInValue(*kind);
    NoRowKeepsThisValue();
    return T{};
}

void Take(char **toolTypes, const char *key, const TextSetting &s)
{
    if (char *found = GetToolStr(toolTypes, key, s.builtIn); found != nullptr)
        *s.value = found;
}

void Take(char **toolTypes, const char *key, const UnitSetting &s)
{
    // Only the low 8 bits count: 256 is unit 0, -1 is unit 255.
    *s.value = static_cast<uint8_t>(static_cast<uint32_t>(GetToolInt(toolTypes, key, s.withoutKey)) & 0xFFu);
}

void Take(char **toolTypes, const char *key, const WordSetting &s)
{
    char none[] = "";
    const char *said = GetToolStr(toolTypes, key, none);
    *s.value = said != nullptr && strcasecmp(said, s.word) == 0 ? s.whenSaid : !s.whenSaid;
}

void Take(char **toolTypes, const char *key, const RangeSetting &s)
{
    const int32_t number = GetToolInt(toolTypes, key, s.builtIn);
    *s.value = number >= s.low && number <= s.high ? number : s.builtIn;
}
} // namespace

constinit char *TTDeviceName = BuiltInFor<TextSetting>(&TTDeviceName);
constinit uint8_t TTUnit = BuiltInFor<UnitSetting>(&TTUnit);
constinit char *TTDBasePathName = BuiltInFor<TextSetting>(&TTDBasePathName);
constinit char *TTHelpViewer = BuiltInFor<TextSetting>(&TTHelpViewer);
constinit char *TTHelpFile = BuiltInFor<TextSetting>(&TTHelpFile);
constinit char *TTCddbServer = BuiltInFor<TextSetting>(&TTCddbServer);
constinit char *TTCddbEmail = BuiltInFor<TextSetting>(&TTCddbEmail);
constinit bool TTCddbLookup = BuiltInFor<WordSetting>(&TTCddbLookup);
constinit int32_t TTCddbTimeout = BuiltInFor<RangeSetting>(&TTCddbTimeout);
constinit char *TTCddbSubmitUrl = BuiltInFor<TextSetting>(&TTCddbSubmitUrl);
constinit bool TTCddbSubmitReal = BuiltInFor<WordSetting>(&TTCddbSubmitReal);
constinit bool TTEntryFormatStandard = BuiltInFor<WordSetting>(&TTEntryFormatStandard);
constinit bool TTGenreFoldersLowercase = BuiltInFor<WordSetting>(&TTGenreFoldersLowercase);

std::span<const Setting> SettingsTable(void)
{
    return kSettings;
}

void ResetConfiguration(void)
{
    for (const Setting &row : kSettings)
        std::visit([](const auto &kind) { *kind.value = BuiltInValue(kind); }, row.kind);
    settingsPath[0] = '\0';
}

int32_t processToolTypes(char **toolTypes)
{
    if (toolTypes == nullptr)
        return 0;
    for (const Setting &row : kSettings)
        std::visit([&](const auto &kind) { Take(toolTypes, row.key.text, kind); }, row.kind);
    return 0;
}

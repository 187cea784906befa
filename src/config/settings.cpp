// The settings table, the globals it fills, and reading and resetting them.
#include "config/settings.h"

#include <strings.h>

#include <array>

#include "common/tooltypes.h"

namespace
{
// Built-in texts: used when no icon is found, and when an icon lacks a key.
char defaultDeviceName[] = "a1ide.device";
// Writable arrays with static lifetime, because the settings hand them out as plain char * and the
// globals may point to them for the whole run.
char defaultDBasePathName[] = "FreeDB:Discs";
char defaultHelpViewer[] = "System:Utilities/MultiView";
char defaultHelpFile[] = "Trackwright.guide";
char defaultCddbServer[] = "http://gnudb.gnudb.org/~cddb/cddb.cgi";
char defaultCddbEmail[] = "";
char defaultCddbSubmitUrl[] = "https://gnudb.gnudb.org/~cddb/submit.cgi";
char defaultMbServer[] = "https://musicbrainz.org";

// Each setting's kind, with its built-in value, named so that its global
// starts from it too.
constexpr TextSetting kDeviceName{&TTDeviceName, defaultDeviceName};
constexpr UnitSetting kUnit{.value = &TTUnit, .withoutIcon = 1, .withoutKey = 0};
constexpr TextSetting kDBasePathName{&TTDBasePathName, defaultDBasePathName};
// A word setting names no built-in value of its own: BuiltInValue gives the opposite of whenSaid,
// which is also what a missing key gives, so this one starts as false.
constexpr WordSetting kEntryFormatStandard{
    .value = &TTEntryFormatStandard, .word = "STANDARD", .whenSaid = true};
constexpr WordSetting kGenreFoldersLowercase{
    .value = &TTGenreFoldersLowercase, .word = "LOWERCASE", .whenSaid = true};
constexpr TextSetting kHelpViewer{&TTHelpViewer, defaultHelpViewer};
constexpr TextSetting kHelpFile{&TTHelpFile, defaultHelpFile};
constexpr TextSetting kCddbEmail{&TTCddbEmail, defaultCddbEmail};
constexpr TextSetting kCddbServer{&TTCddbServer, defaultCddbServer};
constexpr WordSetting kCddbLookup{.value = &TTCddbLookup, .word = "NO", .whenSaid = false};
// low must stay above 0: GetToolInt answers 0 when the icon library does not open or the text has
// no digits, and only a low above 0 turns that into builtIn.
constexpr RangeSetting kCddbTimeout{
    .value = &TTCddbTimeout, .low = 1, .high = 300, .builtIn = kDefaultCddbTimeout};
constexpr TextSetting kCddbSubmitUrl{&TTCddbSubmitUrl, defaultCddbSubmitUrl};
constexpr WordSetting kCddbSubmitReal{.value = &TTCddbSubmitReal, .word = "SUBMIT", .whenSaid = true};
constexpr WordSetting kSession{.value = &TTSession, .word = "YES", .whenSaid = true};

constexpr WordSetting kReadIds{.value = &TTReadIds, .word = "NO", .whenSaid = false};
constexpr WordSetting kEntryIds{.value = &TTEntryIds, .word = "YES", .whenSaid = true};
constexpr TextSetting kMbServer{&TTMbServer, defaultMbServer};
constexpr WordSetting kMbLookup{.value = &TTMbLookup, .word = "NO", .whenSaid = false};

// The table holds each key's address, not its text: the catalog buffers may be filled after the
// table is built, but must be filled before processToolTypes looks the keys up. The array's size
// follows from its rows.
constexpr std::array kSettings{
    Setting{TranslatedKey(DeviceName), kDeviceName,
            "drive node (`/dev/sr0`, `/dev/sg1`), disc image (TOC file or cue sheet), disc stack (`.discs`), "
            "or another name meaning `/dev/sr<unit>`"},
    // Without any icon the unit is 1; an icon that lacks the key gives 0.
    Setting{TranslatedKey(UnitNumber), kUnit, "unit for a name that is not a path"},
    Setting{TranslatedKey(DBasePathName), kDBasePathName, "database root; `~/` is the home directory"},
    Setting{FixedKey(kEntryFormatKey), kEntryFormatStandard,
            "on: entries in the standard form that CD-database readers (libcddb, KCDDB, Grip, abcde) read; "
            "off: Trackwright's own form"},
    Setting{FixedKey(kGenreFoldersKey), kGenreFoldersLowercase,
            "on: entries filed under the readers' category folders `blues classical country data folk jazz "
            "misc newage reggae rock soundtrack`, made (with a missing root) on save; off: folders named as "
            "the genres, which must exist"},
    Setting{TranslatedKey(HelpViewer), kHelpViewer,
            "command line that shows the help document; may carry options"},
    Setting{TranslatedKey(HelpFile), kHelpFile, "the help document"},
    Setting{FixedKey(kCddbEmailKey), kCddbEmail,
            "your e-mail address (`user@host`) for the online lookup; empty: no lookup, nothing sent "
            "(docs/lookup.md)"},
    Setting{FixedKey(kCddbServerKey), kCddbServer, "the CDDB server's cgi address (`http://` or `https://`)"},
    // Only NO turns the lookup off: any other value leaves it to the address.
    Setting{FixedKey(kCddbLookupKey), kCddbLookup, "the online lookup, off even with an address"},
    // Out of range keeps the built-in 10 seconds rather than an endless wait.
    Setting{FixedKey(kCddbTimeoutKey), kCddbTimeout, "seconds to wait for each lookup answer"},
    Setting{FixedKey(kCddbSubmitKey), kCddbSubmitUrl,
            "the CDDB server's submission cgi address, for PROJECT → Submit to gnudb.."},
    // Test submissions unless the user asks for real ones in so many words.
    Setting{FixedKey(kCddbSubmitModeKey), kCddbSubmitReal,
            "`SUBMIT`: real submissions; anything else: test submissions, checked by the server and not "
            "stored"},
    // Only NO turns it off: a drive's codes are read only when something shows them.
    Setting{FixedKey(kReadIdsKey), kReadIds,
            "reading the disc's catalogue number (MCN) and ISRCs from the drive, for PROJECT → Disc IDs.. "
            "and `ENTRYIDS`, off (some drives take long over them)"},
    Setting{FixedKey(kEntryIdsKey), kEntryIds,
            "`YES`: saved entries carry the disc's catalogue number and ISRCs as `MCN=` and `ISRCn=` after "
            "`PLAYORDER`; anything else: entries without them"},
    Setting{FixedKey(kSessionKey), kSession,
            "`YES`: disc after disc: after each save the tray opens, the window waits for the next disc and "
            "reads it in (PROJECT → Next disc does it once)"},
    Setting{FixedKey(kMbServerKey), kMbServer,
            "the MusicBrainz web service's address (`http://` or `https://`), asked beside the CDDB server"},
    Setting{FixedKey(kMbLookupKey), kMbLookup, "the MusicBrainz lookup, off even with an address"},
};

// GetToolStr gives builtIn for a missing key, so a second icon without the key undoes what a first
// one set. Null comes back only when the icon library did not open, and then the global is left
// alone. A found text is not copied: the global points into the icon's entry.
void Take(char **toolTypes, const char *key, const TextSetting &s)
{
    if (char *found = GetToolStr(toolTypes, key, s.builtIn); found != nullptr)
        *s.value = found;
}

// Text without digits counts as 0. The number is first held within 32 bits, so 5000000000 becomes
// 2147483647 and gives unit 255.
void Take(char **toolTypes, const char *key, const UnitSetting &s)
{
    // Only the low 8 bits count: 256 is unit 0, -1 is unit 255.
    *s.value = static_cast<uint8_t>(static_cast<uint32_t>(GetToolInt(toolTypes, key, s.withoutKey)) & 0xFFu);
}

void Take(char **toolTypes, const char *key, const WordSetting &s)
{
    char none[] = "";
    // The answer is used only for the comparison below and not kept, so a local default is enough;
    // a null answer counts as the word not said.
    const char *said = GetToolStr(toolTypes, key, none);
    *s.value = said != nullptr && strcasecmp(said, s.word) == 0 ? s.whenSaid : !s.whenSaid;
}

void Take(char **toolTypes, const char *key, const RangeSetting &s)
{
    // With 1 to 300 and a built-in 10, the text 45 gives 45 and 20s gives 20, while 0, 301 and
    // text without digits all give 10: a number out of range is replaced, not moved to the nearer
    // limit.
    const int32_t number = GetToolInt(toolTypes, key, s.builtIn);
    *s.value = number >= s.low && number <= s.high ? number : s.builtIn;
}
} // namespace

// constinit makes the compiler refuse a start value worked out at run time, so the settings hold
// their built-in values before any code runs, even without a call of ResetConfiguration.
constinit char *TTDeviceName = BuiltInValue(kDeviceName);
constinit uint8_t TTUnit = BuiltInValue(kUnit);
constinit char *TTDBasePathName = BuiltInValue(kDBasePathName);
constinit char *TTHelpViewer = BuiltInValue(kHelpViewer);
constinit char *TTHelpFile = BuiltInValue(kHelpFile);
constinit char *TTCddbServer = BuiltInValue(kCddbServer);
constinit char *TTCddbEmail = BuiltInValue(kCddbEmail);
constinit bool TTCddbLookup = BuiltInValue(kCddbLookup);
constinit int32_t TTCddbTimeout = BuiltInValue(kCddbTimeout);
constinit char *TTCddbSubmitUrl = BuiltInValue(kCddbSubmitUrl);
constinit bool TTCddbSubmitReal = BuiltInValue(kCddbSubmitReal);
constinit char *TTMbServer = BuiltInValue(kMbServer);
constinit bool TTMbLookup = BuiltInValue(kMbLookup);
constinit bool TTEntryFormatStandard = BuiltInValue(kEntryFormatStandard);
constinit bool TTGenreFoldersLowercase = BuiltInValue(kGenreFoldersLowercase);
constinit bool TTReadIds = BuiltInValue(kReadIds);
constinit bool TTEntryIds = BuiltInValue(kEntryIds);
constinit bool TTSession = BuiltInValue(kSession);

std::span<const Setting> SettingsTable(void)
{
    return kSettings;
}

// Afterwards no text setting points into an icon any more, so an icon whose values were read may
// be released after this call, but not before it while the settings are still in use. The key
// buffers and programName are left alone.
void ResetConfiguration(void)
{
    for (const Setting &row : kSettings)
        std::visit([](const auto &kind) { *kind.value = BuiltInValue(kind); }, row.kind);
    settingsPath[0] = '\0';
}

int32_t processToolTypes(char **toolTypes)
{
    // Without this test each Take would find its key missing and store the value for that case:
    // TTUnit, for one, would become 0 instead of staying 1.
    if (toolTypes == nullptr)
        return 0;
    // std::visit picks the Take overload for the row's kind, so a kind added to SettingKind does
    // not compile until it has its own Take.
    for (const Setting &row : kSettings)
        std::visit([&](const auto &kind) { Take(toolTypes, row.key.text, kind); }, row.kind);
    return 0;
}

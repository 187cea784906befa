// The configured values: read once from the icon's tool types at start-up
// (processToolTypes), then read by the windows (the drive to read, the
// database root, Help) and by About.
#pragma once
#include <cstddef>
#include <cstdint>

// Text values point to built-in constants or into the icon's tool-type list
// (the icon stays loaded).
extern char *TTDeviceName;
extern uint8_t TTUnit;
extern char *TTDBasePathName;
extern char *TTHelpViewer;
extern char *TTHelpFile;

// The online lookup (CDDB over HTTP). Keys are fixed identifiers, never
// catalog texts: CDDBSERVER (the cgi URL), CDDBEMAIL (the user's address;
// empty means no request is ever sent), CDDBLOOKUP=NO (off even with an
// address) and CDDBTIMEOUT (seconds for each request, 1 to 300).
extern char *TTCddbServer;
extern char *TTCddbEmail;
extern bool TTCddbLookup;
extern int32_t TTCddbTimeout;
inline constexpr const char *kCddbServerKey = "CDDBSERVER";
inline constexpr const char *kCddbEmailKey = "CDDBEMAIL";
inline constexpr const char *kCddbLookupKey = "CDDBLOOKUP";
inline constexpr const char *kCddbTimeoutKey = "CDDBTIMEOUT";
inline constexpr int32_t kDefaultCddbTimeout = 10;

// Sending entries to the CDDB server: CDDBSUBMIT (the submission cgi URL) and
// CDDBSUBMITMODE=SUBMIT (real submissions; anything else sends test
// submissions, which the server checks without storing). The address is
// CDDBEMAIL's.
extern char *TTCddbSubmitUrl;
extern bool TTCddbSubmitReal;
inline constexpr const char *kCddbSubmitKey = "CDDBSUBMIT";
inline constexpr const char *kCddbSubmitModeKey = "CDDBSUBMITMODE";

// The lookup runs: an address is set and CDDBLOOKUP does not say NO.
bool CddbLookupEnabled(void);

// The MusicBrainz lookup beside it: MBSERVER (the web service's root) and
// MBLOOKUP=NO (off alone); the same consent, CDDBEMAIL, goes in its
// User-Agent.
extern char *TTMbServer;
extern bool TTMbLookup;
inline constexpr const char *kMbServerKey = "MBSERVER";
inline constexpr const char *kMbLookupKey = "MBLOOKUP";
// It runs: an address is set and MBLOOKUP does not say NO.
bool MusicBrainzLookupEnabled(void);
// ENTRYFORMAT=STANDARD: entries in the standard form that CD-database
// readers read (otherwise the default form). GENREFOLDERS=LOWERCASE: entries
// filed under the readers' lower-case category folders, made when missing
// (otherwise the genre names as the catalog gives them). Both keys are fixed
// identifiers, not catalog texts; values are compared without regard to case.
extern bool TTEntryFormatStandard;
extern bool TTGenreFoldersLowercase;
inline constexpr const char *kEntryFormatKey = "ENTRYFORMAT";
inline constexpr const char *kGenreFoldersKey = "GENREFOLDERS";

// The disc's catalogue number and ISRCs: READIDS=NO never asks the drive for
// them (some drives take tens of seconds); ENTRYIDS=YES writes them into the
// entry as MCN= and ISRCn= after PLAYORDER (otherwise the entry holds none).
extern bool TTReadIds;
extern bool TTEntryIds;
inline constexpr const char *kReadIdsKey = "READIDS";
inline constexpr const char *kEntryIdsKey = "ENTRYIDS";
// SESSION=YES: disc after disc; after each save the tray opens and the window
// waits for the next disc to read it in. A fixed identifier, any case.
extern bool TTSession;
inline constexpr const char *kSessionKey = "SESSION";

// The name Trackwright was started by (at most 79 characters), for About.
inline constexpr size_t kProgramNameSize = 80;
extern char programName[kProgramNameSize];

// The settings icon's folder and file name in the configuration directories
// ("<dir>/trackwright/trackwright.info"), and the file the settings were read
// from, for About and --help (empty: none was found, the built-in values).
inline constexpr const char *kSettingsFolder = "trackwright";
inline constexpr size_t kSettingsPathSize = 1024;
extern char settingsPath[kSettingsPathSize];

// The version shown by About, and the program file's version marker
// ("$VER: trackwright 1.1 (<build date>) ...").
inline constexpr const char *kVersionText = "1.1";
extern const char versionTag[];

// Tool-type keys, copied from the catalog at start-up (a longer translated
// key keeps its first 31 characters).
inline constexpr size_t kToolKeySize = 32;
extern char DeviceName[kToolKeySize];
extern char UnitNumber[kToolKeySize];
extern char DBasePathName[kToolKeySize];
extern char HelpViewer[kToolKeySize];
extern char HelpFile[kToolKeySize];

// Reads the configured values from a tool-type list, each as its row of the
// settings table (config/settings.h) says; a null list changes nothing.
int32_t processToolTypes(char **toolTypes);

// Puts the configured values back to the table's built-in values, the ones
// they have when no icon was found (tests; start-up starts from them).
void ResetConfiguration(void);

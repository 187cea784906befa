// The configured values and the tool-type keys they are looked up by.
#include "config/config.h"

#include <strings.h>

#include "common/tooltypes.h"

namespace
{
// Built-in values: used when no icon is found, and when an icon lacks a key.
char defaultDeviceName[] = "a1ide.device";
char defaultDBasePathName[] = "FreeDB:Discs";
char defaultHelpViewer[] = "System:Utilities/MultiView";
char defaultHelpFile[] = "Trackwright.guide";
char defaultCddbServer[] = "http://gnudb.gnudb.org/~cddb/cddb.cgi";
char defaultCddbEmail[] = "";

// Without any icon the unit is 1; an icon that lacks the key gives 0.
constexpr uint8_t kUnitWithoutIcon = 1;
constexpr int32_t kUnitWithoutKey = 0;

bool HasValue(char **toolTypes, const char *key, const char *expected)
{
    char none[] = "";
    const char *value = GetToolStr(toolTypes, key, none);
    return value != nullptr && strcasecmp(value, expected) == 0;
}
} // namespace

char *TTDeviceName = defaultDeviceName;
uint8_t TTUnit = kUnitWithoutIcon;
char *TTDBasePathName = defaultDBasePathName;
char *TTHelpViewer = defaultHelpViewer;
char *TTHelpFile = defaultHelpFile;
char *TTCddbServer = defaultCddbServer;
char *TTCddbEmail = defaultCddbEmail;
bool TTCddbLookup = true;
int32_t TTCddbTimeout = kDefaultCddbTimeout;
bool TTEntryFormatStandard = false;
bool TTGenreFoldersLowercase = false;

char programName[kProgramNameSize];

char DeviceName[kToolKeySize];
char UnitNumber[kToolKeySize];
char DBasePathName[kToolKeySize];
char HelpViewer[kToolKeySize];
char HelpFile[kToolKeySize];

// Read by the platform's version command; "used" keeps it in the program file.
[[gnu::used]] const char versionTag[] =
    "$VER: Trackwright 1.1 (" __DATE__ ") makes CD database entries from audio CDs";

void ResetConfiguration(void)
{
    TTDeviceName = defaultDeviceName;
    TTUnit = kUnitWithoutIcon;
    TTDBasePathName = defaultDBasePathName;
    TTHelpViewer = defaultHelpViewer;
    TTHelpFile = defaultHelpFile;
    TTCddbServer = defaultCddbServer;
    TTCddbEmail = defaultCddbEmail;
    TTCddbLookup = true;
    TTCddbTimeout = kDefaultCddbTimeout;
    TTEntryFormatStandard = false;
    TTGenreFoldersLowercase = false;
}

int32_t processToolTypes(char **toolTypes)
{
    if (toolTypes == nullptr)
        return 0;

    // A null answer (icon service missing) keeps the value already there.
    auto take = [toolTypes](char *&value, const char *key, char *fallback) {
        if (char *found = GetToolStr(toolTypes, key, fallback); found != nullptr)
            value = found;
    };
    take(TTDeviceName, DeviceName, defaultDeviceName);
    take(TTDBasePathName, DBasePathName, defaultDBasePathName);
    take(TTHelpViewer, HelpViewer, defaultHelpViewer);
    take(TTHelpFile, HelpFile, defaultHelpFile);
    take(TTCddbServer, kCddbServerKey, defaultCddbServer);
    take(TTCddbEmail, kCddbEmailKey, defaultCddbEmail);
    // Only NO turns the lookup off: any other value leaves it to the address.
    TTCddbLookup = !HasValue(toolTypes, kCddbLookupKey, "NO");
    // Out of range keeps the built-in 10 seconds rather than an endless wait.
    const int32_t timeout = GetToolInt(toolTypes, kCddbTimeoutKey, kDefaultCddbTimeout);
    TTCddbTimeout = timeout >= 1 && timeout <= 300 ? timeout : kDefaultCddbTimeout;
    TTEntryFormatStandard = HasValue(toolTypes, kEntryFormatKey, "STANDARD");
    TTGenreFoldersLowercase = HasValue(toolTypes, kGenreFoldersKey, "LOWERCASE");

    // Only the low 8 bits count: 256 is unit 0, -1 is unit 255.
    TTUnit = static_cast<uint8_t>(static_cast<uint32_t>(GetToolInt(toolTypes, UnitNumber, kUnitWithoutKey)) &
                                  0xFFu);
    return 0;
}

bool CddbLookupEnabled(void)
{
    return TTCddbLookup && TTCddbEmail != nullptr && TTCddbEmail[0] != '\0';
}

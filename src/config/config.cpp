// The tool-type keys, the program's name and version, and what the
// configured values add up to. The values themselves are in settings.cpp.
#include "config/config.h"

char programName[kProgramNameSize];
char settingsPath[kSettingsPathSize];

char DeviceName[kToolKeySize];
char UnitNumber[kToolKeySize];
char DBasePathName[kToolKeySize];
char HelpViewer[kToolKeySize];
char HelpFile[kToolKeySize];

// Read by the platform's version command; "used" keeps it in the program file.
[[gnu::used]] const char versionTag[] =
    "$VER: Trackwright 1.1 (" __DATE__ ") makes CD database entries from audio CDs";

bool CddbLookupEnabled(void)
{
    return TTCddbLookup && TTCddbEmail != nullptr && TTCddbEmail[0] != '\0';
}

bool MusicBrainzLookupEnabled(void)
{
    return TTMbLookup && TTCddbEmail != nullptr && TTCddbEmail[0] != '\0';
}

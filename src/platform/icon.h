// icon: an icon is a text file "<name>.info" with one KEY=value tool type a line.
#pragma once

struct DiskObject {
    char **do_ToolTypes; // null-terminated list of entries, owned by the icon
};

// Reads "<name>.info" (a relative name from the current directory); null
// when there is none or it cannot be read.
DiskObject *GetDiskObject(const char *name);
void FreeDiskObject(DiskObject *icon); // null is allowed
// The text after the first "=" of the entry whose key matches, ignoring
// case; null when none does. Entries without "=", or starting with "(", never match.
char *FindToolType(char *const *toolTypes, const char *key);

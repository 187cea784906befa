// The entry-file writer: one xmcd entry from discInfo and the user's data
// (discEntryReaders, DiskCategory), written with no window.
#pragma once
#include <cstdint>
#include <cstdio>

#include "platform/dos.h"

// Writes the entry to path. The path is trimmed of trailing blanks in place,
// so the caller's buffer holds the name that was written; leading blanks
// are skipped for the file name, "~/" is taken from the home directory. The entry goes to a temporary file
// beside the target, which replaces the target only once it is complete, so
// a failure leaves an older entry as it was. 0 on success; otherwise the
// error code (also IoErr()) after "File I/O ERROR #<code>! (<reason>)" on standard
// error. Directories are not created.
int32_t writeDataBaseFile(char *path);

// Whether writeDataBaseFile may replace what is at path, asked before anything
// else about it: 0 when nothing is there or a regular file the user may
// write. Otherwise the code the write would fail with (a device, FIFO or
// socket, a directory, a protected file), after the same line on standard
// error. Trims path in place as writeDataBaseFile does.
int32_t CheckEntryTarget(char *path);

// The bare title of title row number row: strips the "<row>: " prefixes the
// title editor put in front (repeated ones too) and nothing else, then trims
// with TrimSpaces. Points into the same text; null for null.
char *massageTrackTitle(char *text, int32_t row);

// Opens a stream on the trimmed name (see TrimSpaces) with a standard mode;
// null for a null or empty name or mode (IoErr() then EINVAL) or a failed open.
// Only a regular file is opened, and a FIFO or device never blocks the open.
FILE *OpenFile(char *name, const char *mode);

// For tests only: opens the stream the writer writes the temporary file
// through, from its descriptor (the stream owns it from then on). Null
// restores fdopen(fd, "w").
using EntryStreamOpener = ReplacementStreamOpener;
void SeamSetEntryStreamOpener(EntryStreamOpener opener);

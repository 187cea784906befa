// The question before an existing entry is replaced.
#include "ui/entry_overwrite.h"

#include <cstdio>

#include "catalog/catalog.h"
#include "catalog/err_msg.h"
#include "common/requesters.h"
#include "common/utf8_text.h"
#include "dbfile/loaded_entry.h"
#include "platform/dos.h"

namespace
{
constexpr size_t kPathSize = 4096;
}

bool EntryTargetExists(const char *path)
{
    if (path == nullptr)
        return false;
    while (*path == ' ' || *path == '\t')
        ++path;
    char expanded[kPathSize];
    // A path of nothing but blanks, or one that cannot be expanded, counts as naming nothing, so
    // MayWriteEntry asks no question for it.
    if (*path == '\0' || !ExpandHomePath(path, expanded, sizeof expanded))
        return false;
    BPTR lock = Lock(expanded, SHARED_LOCK);
    if (lock == nullptr)
        return false;
    // The lock only proves that the name exists; it is released at once so that it is not still
    // held when the entry is written.
    UnLock(lock);
    return true;
}

bool TargetIsLoadedEntry(const char *path)
{
    return IsLoadedEntryPath(path);
}

bool MayWriteEntry(const char *path)
{
    if (!EntryTargetExists(path) || TargetIsLoadedEntry(path))
        return true;
    Utf8Format(ErrMsg, kErrMsgSize, CMsg(MSG_REPLACE_QUESTION), path);
    SetReqButtons(CMsg(MSG_BUTTONS_KEEP_REPLACE));
    SetReqSafeEscape(); // Escape and the close button keep the older entry too
    // Only -1 means replace; every other result keeps the older entry.
    const bool replace = Handle_Problem(ErrMsg, CMsg(MSG_REPLACE_TITLE), nullptr) == -1;
    // Puts the continue and abort labels back for later requesters, whatever the answer was.
    SetReqButtons(CMsg(MSG_BUTTONS_CONTINUE_ABORT));
    return replace;
}

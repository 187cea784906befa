// The file requester: a drawer and a file name joined into one path.
#pragma once
#include <cstdint>

#include "platform/utility.h"

// The size of the path buffer Save To passes.
inline constexpr uint32_t kFileReqPathSize = 512;

// Shows the file requester set up from the tags and joins the chosen drawer
// and file name into path: the joined length (> 0) when a file was chosen;
// 0 cancelled, a drawer shorter than two characters, or a path that does not
// fit in size bytes; -1 no file-requester library; -2 no request; -3 no
// tag-list library or no ASLFR_Window item in the tags; -4 a null path or
// a size of 0.
// path, and drawer when given, are buffers of size bytes each.
int32_t File_DirReq(char *path, char *drawer, TagItem *tags, uint32_t size = kFileReqPathSize);
int32_t FileReq(char *path, TagItem *tags, uint32_t size = kFileReqPathSize);
// Copies the drawer part of path (up to where its file part begins, the
// separator included), at most maximum characters, and terminates it: the
// destination needs maximum + 1 bytes.
char *GetPathName(char *destination, const char *path, int32_t maximum);

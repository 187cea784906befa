// The file requester: a drawer and a file name joined into one path.
#pragma once
#include <cstdint>

#include "platform/utility.h"

int32_t File_DirReq(char *path, char *drawer, TagItem *tags);
int32_t FileReq(char *path, TagItem *tags);
char *GetPathName(char *destination, const char *path, int32_t maximum);

// The one buffer into which requester texts are formatted.
#pragma once
#include <cstddef>

inline constexpr size_t kErrMsgSize = 512;
extern char ErrMsg[kErrMsgSize];

// dos error codes: the errno of the last failed call.
#include <cerrno>

#include "platform/dos.h"

int32_t IoErr(void)
{
    return errno;
}

int32_t SetIoErr(int32_t code)
{
    const int32_t previous = errno;
    errno = code;
    return previous;
}

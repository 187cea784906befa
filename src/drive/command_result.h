// What became of the last command sent to the drive, for callers that show
// the user the outcome of a command whose function returns nothing.
#pragma once
#include <cstddef>
#include <cstdint>

// The device error code of the last command sent (REQUEST SENSE of the
// diagnostics included): 0 done, IOERR_OPENFAIL when no drive was open.
int32_t LastCommandError(void);
// Why the last command failed, in words, into text (always terminated, cut
// at size): the drive's sense decoded where it sent one, otherwise the
// status or the device error code. Empty when the command succeeded.
void DescribeLastCommandFailure(char *text, size_t size);

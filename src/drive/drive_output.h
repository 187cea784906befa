// Where the drive diagnostics go: standard output unless a caller (the
// command-line companion, tests) points them elsewhere.
#pragma once
#include <cstdio>

FILE *DriveOutput(void);
void SetDriveOutput(FILE *stream); // null: standard output again

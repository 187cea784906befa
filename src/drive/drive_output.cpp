/*
 * Holds one stream pointer that decides where drive diagnostics are written.
 */
#include "drive/drive_output.h"

namespace
{
FILE *driveOutput = nullptr; // null: standard output
}

FILE *DriveOutput(void)
{
    return driveOutput ? driveOutput : stdout;
}
void SetDriveOutput(FILE *stream)
{
    driveOutput = stream;
}

// The process entry: the platform opens its libraries around Trackwright's
// main. --help, --version and a refused command line answer on the terminal
// and open nothing.
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/startup.h"
#include "catalog/catalog.h"
#include "common/settings_icon.h"
#include "config/config.h"
#include "platform/startup.h"

namespace
{

constexpr const char *kProgram = "trackwright";
constexpr int kExitUsage = 2;

// The argument as one line of text, whatever control characters it holds.
std::string OneLine(std::string text)
{
    for (char &c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            c = '?';
    return text;
}

void PrintUsage(const char *startName)
{
    std::printf(CMsg(MSG_USAGE), kProgram, kProgram);
    // The icon a start would read, found the way the start looks for it.
    char path[kSettingsPathSize];
    FindSettingsIcon(nullptr, nullptr, startName, kSettingsFolder, path, sizeof path);
    std::printf("\n");
    if (path[0] != '\0')
        std::printf(CMsg(MSG_SETTINGS_READ), path);
    else
        std::printf("%s", CMsg(MSG_SETTINGS_NONE));
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    const CommandLine line = ParseCommandLine(argc, argv);
    switch (line.action) {
    case CommandAction::Run:
        break;
    case CommandAction::Version:
        std::printf("trackwright %s\n", kVersionText);
        return 0;
    case CommandAction::Help:
        OpenTrackwrightCatalog();
        PrintUsage(argc > 0 ? argv[0] : kProgram);
        CloseTrackwrightCatalog();
        return 0;
    case CommandAction::UnknownOption:
    case CommandAction::NotADrive:
    case CommandAction::TooManyDrives: {
        OpenTrackwrightCatalog();
        const CatalogMessage message = line.action == CommandAction::UnknownOption ? MSG_UNKNOWN_OPTION
                                       : line.action == CommandAction::NotADrive   ? MSG_NOT_A_DRIVE
                                                                                   : MSG_ONE_DRIVE_ONLY;
        std::fprintf(stderr, CMsg(message), kProgram, OneLine(line.argument).c_str(), kProgram);
        CloseTrackwrightCatalog();
        return kExitUsage;
    }
    }
    trackwright::SetDriveOfThisRun(line.device.c_str());
    return PlatformRun(argc, argv, trackwright::main);
}

// The window's command line: --help, --version, and the drive a desktop
// hands over (a device node, a disc image, or the cdda:// address of an
// inserted disc).
#pragma once
#include <string>
#include <string_view>

enum class CommandAction {
    Run,           // open the window; device, when not empty, replaces DEVICENAME
    Help,          // print the usage
    Version,       // print the version
    UnknownOption, // refused: argument is the option
    NotADrive,     // refused: argument names no drive and no disc image
    TooManyDrives  // refused: argument is the second drive named
};

struct CommandLine {
    CommandAction action = CommandAction::Run;
    std::string device;
    std::string argument;
};

// --help (-h) and --version win wherever they stand before "--", which ends
// the options. Each refusal is a usage error (exit status 2).
CommandLine ParseCommandLine(int argc, char *const *argv);

// The path an argument names: cdda://NAME/ is /dev/NAME, a file:// address
// its decoded path, anything else itself. Empty for an address that names
// no path (another host, a bad escape, a name with a "/").
std::string PathOfArgument(std::string_view argument);

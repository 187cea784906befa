// The window's command line, checked before any library or window opens.
#include "app/command_line.h"

#include <cstring>

#include "platform/dos.h"

namespace
{

// Turns the arguments into one CommandLine: run with an optional drive, show help or the version,
// or refuse with the offending argument. ParseCommandLine looks for help and version first, then
// takes the arguments in order and stops at the first refusal. A drive argument goes through
// PathOfArgument, where an empty result means refusal, and the path must then pass NamesADrive.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// %XX escapes decoded; empty for a broken escape or an escaped NUL.
std::string Unescaped(std::string_view text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text, so "%4" at the end is broken. "%2F" gives 2 * 16 +
        // 15 = 47, a slash.
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
        if (low < 0 || (high == 0 && low == 0))
            return {};
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

bool NamesADrive(const std::string &path)
{
    const PathKind kind = KindOfPath(path.c_str());
    return kind == PathKind::File || kind == PathKind::Device;
}

CommandLine Answer(CommandAction action, std::string_view argument = {})
{
    return CommandLine{.action = action, .device = {}, .argument = std::string(argument)};
}

} // namespace

std::string PathOfArgument(std::string_view argument)
{
    constexpr std::string_view kCdda = "cdda://", kFile = "file://";
    if (argument.starts_with(kCdda)) {
        // The disc's drive by its node's name under /dev: "cdda://sr0/".
        std::string_view name = argument.substr(kCdda.size());
        if (name.ends_with('/'))
            name.remove_suffix(1);
        // These names would not stand for an entry directly under /dev.
        if (name.empty() || name == "." || name == ".." || name.find('/') != std::string_view::npos)
            return {};
        return "/dev/" + std::string(name);
    }
    if (argument.starts_with(kFile)) {
        std::string_view rest = argument.substr(kFile.size());
        // Only the host name goes; its slash stays as the start of the absolute path.
        if (rest.starts_with("localhost/"))
            rest.remove_prefix(std::strlen("localhost"));
        if (!rest.starts_with('/'))
            return {}; // another host's file is none of ours
        return Unescaped(rest);
    }
    return std::string(argument);
}

CommandLine ParseCommandLine(int argc, char *const *argv)
{
    // A pass of its own, so that --help wins even after an unknown option or a second drive.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "--")
            break;
        if (arg == "--help" || arg == "-h")
            return Answer(CommandAction::Help);
        if (arg == "--version")
            return Answer(CommandAction::Version);
    }
    CommandLine line;
    bool endOfOptions = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (!endOfOptions && arg == "--") {
            endOfOptions = true;
            continue;
        }
        // A lone "-" is no option and is taken as a path.
        if (!endOfOptions && arg.size() > 1 && arg[0] == '-')
            return Answer(CommandAction::UnknownOption, arg);
        // A filled device means a drive was already accepted, since empty paths are refused below.
        // Testing this first reports a second argument as one too many even if it names no drive.
        if (!line.device.empty())
            return Answer(CommandAction::TooManyDrives, arg);
        std::string path = PathOfArgument(arg);
        if (path.empty() || !NamesADrive(path))
            return Answer(CommandAction::NotADrive, arg);
        line.device = std::move(path);
    }
    return line;
}

// The window's command line: what a desktop may hand over, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "support/scratch_dir.h"

namespace
{

// Feeds argument lists to ParseCommandLine and checks the action, the device and, on refusal, the
// argument it names. The tests go through parse, which builds argv the way main receives it, with
// the program name first and a null at the end. Scratch files give real paths, so an image that
// exists can be set against a missing one and a directory.
CommandLine parse(std::vector<std::string> args)
{
    args.insert(args.begin(), "trackwright");
    std::vector<char *> argv;
    // The pointers lead into the strings of args, so the program name has to be inserted before
    // this loop: a later insert could move the strings. The closing null is not counted in argc.
    for (std::string &arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

TEST(CommandLine, AnImageADeviceNodeOrAnAddressIsTheDriveOfTheRun)
{
    testsupport::ScratchDir scratch{"tw-command-line"};
    const std::string image = scratch.write("my disc.toc", "1 1 500 150\n");
    struct Case {
        std::vector<std::string> args;
        std::string device;
    };
    // The image's name holds a space so that the file addresses, which carry it as %20, show that
    // escapes are decoded.
    const Case cases[] = {
        {{}, ""},
        {{image}, image},
        {{"/dev/null"}, "/dev/null"}, // any device node; the drive is opened later
        {{"cdda://null/"}, "/dev/null"},
        {{"cdda://null"}, "/dev/null"},
        {{"file://" + scratch.path() + "/my%20disc.toc"}, image},
        {{"file://localhost" + scratch.path() + "/my%20disc.toc"}, image},
        {{"--", image}, image},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.back());
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, CommandAction::Run);
        EXPECT_EQ(line.device, c.device);
    }
}

TEST(CommandLine, AnythingElseIsRefusedNamingTheArgument)
{
    testsupport::ScratchDir scratch{"tw-command-line"};
    const std::string image = scratch.write("disc.toc", "1 1 500 150\n");
    struct Case {
        std::vector<std::string> args;
        CommandAction action;
        std::string argument;
    };
    const Case cases[] = {
        {{"--bogus"}, CommandAction::UnknownOption, "--bogus"},
        {{"-x", image}, CommandAction::UnknownOption, "-x"},
        {{image, "--device=/dev/sr0"}, CommandAction::UnknownOption, "--device=/dev/sr0"},
        {{"-platform", "offscreen"}, CommandAction::UnknownOption, "-platform"},
        {{scratch.path() + "/missing.toc"}, CommandAction::NotADrive, scratch.path() + "/missing.toc"},
        {{scratch.path()}, CommandAction::NotADrive, scratch.path()}, // a directory
        {{"cdda://no-such-drive-here/"}, CommandAction::NotADrive, "cdda://no-such-drive-here/"},
        {{"cdda://../dev/null"}, CommandAction::NotADrive, "cdda://../dev/null"},
        {{"cdda://"}, CommandAction::NotADrive, "cdda://"},
        {{"file://otherhost" + image}, CommandAction::NotADrive, "file://otherhost" + image},
        {{"file://" + scratch.path() + "/disc%2"},
         CommandAction::NotADrive,
         "file://" + scratch.path() + "/disc%2"},
        {{"http://example.org/disc.toc"}, CommandAction::NotADrive, "http://example.org/disc.toc"},
        {{"-"}, CommandAction::NotADrive, "-"},
        {{image, image}, CommandAction::TooManyDrives, image},
        {{"--", "--help"}, CommandAction::NotADrive, "--help"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.front());
        const CommandLine line = parse(c.args);
        EXPECT_EQ(line.action, c.action);
        EXPECT_EQ(line.argument, c.argument);
        // A refusal leaves no device, also where a valid image stood among the same arguments.
        EXPECT_EQ(line.device, "");
    }
}

TEST(CommandLine, HelpAndVersionAnswerWhateverElseIsThere)
{
    EXPECT_EQ(parse({"--help"}).action, CommandAction::Help);
    EXPECT_EQ(parse({"-h"}).action, CommandAction::Help);
    EXPECT_EQ(parse({"--bogus", "--help"}).action, CommandAction::Help);
    EXPECT_EQ(parse({"/no/such/disc", "--version"}).action, CommandAction::Version);
    // Here --version comes first and wins over --help.
    EXPECT_EQ(parse({"--version", "--help"}).action, CommandAction::Version);
}

} // namespace

// The help command line must open exactly the configured document, whatever
// characters its path holds, and keep the viewer's own options.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/scratch_dir.h"
#include "ui/help_command.h"

namespace
{

// Runs the line with /bin/sh and returns what it printed.
std::string runShell(const std::string &line)
{
    std::string output;
    FILE *pipe = popen(line.c_str(), "r");
    if (pipe == nullptr)
        return "<popen failed>";
    // fgets takes at most 255 characters at a time, so a longer line arrives in pieces, which are
    // joined again.
    std::array<char, 256> chunk{};
    while (fgets(chunk.data(), chunk.size(), pipe) != nullptr)
        output += chunk.data();
    // Waits for the command to end, so any file it made is there before the caller looks for it.
    pclose(pipe);
    return output;
}

struct QuotingCase {
    const char *name;
    const char *helpFile;
};

constexpr QuotingCase kQuotingCases[] = {
    {"plain", "/usr/share/doc/trackwright/trackwright.html"},
    {"blanks", "/tmp/My Help Files/trackwright.html"},
    {"single_quote", "/tmp/it's here.html"},
    {"command_substitution", "/tmp/$(touch tw-help-pwned).html"},
    {"separator_and_glob", "/tmp/a; touch tw-help-pwned; ls *.html"},
    {"backticks_and_newline", "/tmp/`touch tw-help-pwned`\nsecond line"},
};

class HelpCommandQuoting : public ::testing::TestWithParam<QuotingCase>
{
};

TEST_P(HelpCommandQuoting, TheShellSeesThePathAsOneArgumentAndRunsNothingElse)
{
    const testsupport::ScratchDir scratch("tw-help-quoting");

    // A viewer that prints its argument count and each argument in brackets.
    const std::string viewer =
        "cd '" + scratch.path() + "' && sh -c 'printf \"%s:\" $#; printf \"[%s]\" \"$@\"' viewer";
    // The word "viewer" becomes $0, so $# counts only what BuildHelpCommand adds. The path with
    // blanks must print 1:[/tmp/My Help Files/trackwright.html]; unquoted it would count 3.
    const std::string printed = runShell(BuildHelpCommand(viewer, GetParam().helpFile));

    EXPECT_EQ(printed, std::string("1:[") + GetParam().helpFile + "]");
    // The viewer changes to the scratch directory first, so a touch run out of the path would
    // leave its file there.
    EXPECT_FALSE(std::filesystem::exists(scratch.file("tw-help-pwned")));
}

INSTANTIATE_TEST_SUITE_P(Paths, HelpCommandQuoting, ::testing::ValuesIn(kQuotingCases),
                         [](const auto &row) { return std::string(row.param.name); });

TEST(HelpCommand, ViewerOptionsStayPartOfTheCommand)
{
    EXPECT_EQ(BuildHelpCommand("xdg-open", "/opt/tw/help.html"), "xdg-open '/opt/tw/help.html'");
    EXPECT_EQ(BuildHelpCommand("firefox --new-window", "/opt/tw/help.html"),
              "firefox --new-window '/opt/tw/help.html'");
}

TEST(HelpCommand, AHomeRelativeHelpFileOpensTheFileInTheHomeDirectory)
{
    const std::string line = BuildHelpCommand("printf '%s'", "~/docs/it's.html");
    // HOME is set only after the line is built, so the tilde has to be resolved by the shell when
    // the line runs. The blank and the quote in the result show that both parts still form one
    // argument.
    setenv("HOME", "/home/some user", 1);
    EXPECT_EQ(runShell(line), "/home/some user/docs/it's.html");
}

} // namespace

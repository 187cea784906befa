// The command line that opens the help document in the configured viewer.
#include "ui/help_command.h"

std::string ShellQuote(std::string_view text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    quoted += '\'';
    return quoted;
}

// The viewer stays a command line of its own (it may carry options); only
// the document's path is quoted, so it is always one argument.
std::string BuildHelpCommand(std::string_view viewer, std::string_view helpFile)
{
    std::string line(viewer);
    line += ' ';
    // Quoting would stop the shell expanding "~/"; let it expand $HOME instead.
    if (helpFile.starts_with("~/")) {
        line += "\"$HOME\"";
        helpFile.remove_prefix(1);
    }
    line += ShellQuote(helpFile);
    return line;
}

// The help command line that Help runs.
#pragma once
#include <string>
#include <string_view>

// The viewer as configured (a command line that may carry options), then the
// help file quoted for /bin/sh so that blanks or shell characters in its path
// open that file and run nothing else. HelpMI runs exactly this line.
std::string BuildHelpCommand(std::string_view viewer, std::string_view helpFile);
// Single-quotes text for /bin/sh ('it'\''s').
std::string ShellQuote(std::string_view text);

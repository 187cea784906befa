// Where settings are kept: the XDG base directories for configuration.
#pragma once
#include <string>
#include <vector>

// The directories that hold settings, the user's own first: $XDG_CONFIG_HOME
// (unset or empty: ~/.config), then each entry of $XDG_CONFIG_DIRS (unset or
// empty: /etc/xdg). Relative values are ignored, as the XDG rules ask (a
// relative $XDG_CONFIG_HOME gives ~/.config); without a home directory there
// is no user directory.
std::vector<std::string> ConfigDirectories(void);

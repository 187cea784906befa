// The name the program's web requests introduce themselves with:
// "Trackwright/<version>".
#pragma once

#include <string>

#include "config/config.h"

inline const std::string &ProgramUserAgent()
{
    static const std::string agent = std::string("Trackwright/") + kVersionText;
    return agent;
}

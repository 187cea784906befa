// Sets or clears environment variables and puts the old values back.
#pragma once
#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport
{

// Each set() call stacks the variable's previous state before changing it, and the destructor
// unwinds that stack.
class EnvGuard
{
  public:
    ~EnvGuard()
    {
        // Newest first: a name set twice has two records, and the older, holding the original
        // value, must be applied last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void set(const std::string &name, const char *value)
    {
        const char *old = getenv(name.c_str());
        // Copied before the change, as setenv may invalidate getenv's pointer; nullopt marks a
        // variable that was unset, not empty.
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

} // namespace testsupport

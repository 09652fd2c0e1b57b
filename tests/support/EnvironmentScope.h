/*
 * Changes environment variables for the length of a scope. Each Set saves the variable's prior
 * value, or the fact that it was absent, and the destructor restores them.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Sets environment variables for a test and puts them back afterwards.
class TEnvironmentScope {
public:
    TEnvironmentScope() = default;
    // Copying is deleted so that the saved values are restored only once.
    TEnvironmentScope(const TEnvironmentScope&) = delete;
    TEnvironmentScope& operator=(const TEnvironmentScope&) = delete;
    ~TEnvironmentScope()
    {
        // The records are replayed newest first, so a name set twice ends with the value it had
        // before the first Set. A recorded absence is unset again.
        for (auto it = FSaved.rbegin(); it != FSaved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    // `value` null unsets the variable.
    void Set(const std::string& name, const char* value)
    {
        const char* old = std::getenv(name.c_str());
        // The old value is copied now, because the setenv that follows may change what getenv's
        // pointer refers to.
        FSaved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> FSaved;
};

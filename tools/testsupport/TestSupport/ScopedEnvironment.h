/*
 * Changes process environment variables through a log of earlier values: each change first appends
 * the old value, and the destructor replays the log backwards.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace TestSupport {

// Sets or unsets environment variables for its lifetime and restores what was
// there before, in reverse order.
class ScopedEnvironment
{
public:
    ScopedEnvironment() = default;
    ~ScopedEnvironment()
    {
        // With A unset, set("A", "1") and set("A", "2") save nothing, then "1"; going backwards
        // restores "1" first and finally unsets A.
        for (auto saved = m_saved.rbegin(); saved != m_saved.rend(); ++saved) {
            if (saved->second)
                ::setenv(saved->first.c_str(), saved->second->c_str(), 1);
            else
                ::unsetenv(saved->first.c_str());
        }
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void set(const std::string& name, const std::string& value)
    {
        remember(name);
        ::setenv(name.c_str(), value.c_str(), 1);
    }
    void unset(const std::string& name)
    {
        remember(name);
        ::unsetenv(name.c_str());
    }

private:
    void remember(const std::string& name)
    {
        const char* value = std::getenv(name.c_str());
        // Copied, since the next setenv may invalidate getenv's pointer; nullopt keeps unset apart
        // from empty.
        m_saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> m_saved;
};

} // namespace TestSupport

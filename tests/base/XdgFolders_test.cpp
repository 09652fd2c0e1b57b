/*
 * Checks that ConfigurationHome and CacheHome use the XDG variable only when it holds an absolute
 * path and otherwise fall back under HOME, which also counts only when absolute; with neither
 * usable, both return an empty path.
 */
#include "platform/base/XdgFolders.h"
#include "tests/support/EnvironmentScope.h"

#include <gtest/gtest.h>

namespace {

TEST(XdgFolders, AVariableCountsOnlyWhenAbsolute)
{
    struct Case {
        const char* Folder;  // the XDG variable's value, or unset
        const char* Home;
        const char* Configuration;
        const char* Cache;
    };
    // An absolute XDG value wins even with HOME unset, while unset, empty or relative XDG values
    // give HOME plus .config or .cache.
    const Case cases[] = {
        {"/xdg", "/home/u", "/xdg", "/xdg"},
        {nullptr, "/home/u", "/home/u/.config", "/home/u/.cache"},
        {"", "/home/u", "/home/u/.config", "/home/u/.cache"},
        {"relative/xdg", "/home/u", "/home/u/.config", "/home/u/.cache"},
        {"/xdg", nullptr, "/xdg", "/xdg"},
        {nullptr, "", "", ""},
        {nullptr, "home/u", "", ""},
        {nullptr, nullptr, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Folder ? c.Folder : "(unset)") + " / " + (c.Home ? c.Home : "(unset)"));
        TEnvironmentScope environment;
        environment.Set("XDG_CONFIG_HOME", c.Folder);
        environment.Set("XDG_CACHE_HOME", c.Folder);
        environment.Set("HOME", c.Home);
        EXPECT_EQ(ConfigurationHome(), std::filesystem::path(c.Configuration));
        EXPECT_EQ(CacheHome(), std::filesystem::path(c.Cache));
    }
}

}  // namespace

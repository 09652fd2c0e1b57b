/*
 * Finds the user's configuration and cache folders from the environment, falling back to a folder
 * under HOME.
 */
#include "platform/base/XdgFolders.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

fs::path AbsoluteFromEnvironment(const char* name)
{
    const char* value = std::getenv(name);
    if (!value) return {};
    fs::path path(value);
    // A relative value yields the same empty path as an unset one, which is what UserFolder tests
    // for.
    return path.is_absolute() ? path : fs::path();
}

fs::path UserFolder(const char* variable, const char* underHome)
{
    if (fs::path folder = AbsoluteFromEnvironment(variable); !folder.empty()) return folder;
    if (fs::path home = AbsoluteFromEnvironment("HOME"); !home.empty()) return home / underHome;
    return {};
}

}  // namespace

fs::path ConfigurationHome()
{
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

fs::path CacheHome()
{
    return UserFolder("XDG_CACHE_HOME", ".cache");
}

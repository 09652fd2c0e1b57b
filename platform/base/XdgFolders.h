#pragma once

#include <filesystem>

// The user's folders by the desktop's base-folder rule: $XDG_CONFIG_HOME or
// $XDG_CACHE_HOME where it holds an absolute path, else .config or .cache
// under $HOME where that is absolute, else an empty path (nowhere: nothing
// is read or written). A relative value is passed over because it would
// name a different folder for each folder the program is started from.
std::filesystem::path ConfigurationHome();
std::filesystem::path CacheHome();

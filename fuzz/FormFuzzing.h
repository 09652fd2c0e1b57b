#pragma once

#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBarClasses.h"
#include "pack/outpanel/OutPanelClasses.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/Clock.h"
#include "resources/EmbeddedResources.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <typeinfo>
#include <vector>

// Sets up, once, what the fuzz targets that read forms need: the standard
// controls, the bars with their groups and lists, the splitter panel and
// the header controls, with the program's resources (the header panel's
// glyphs). Slides and switches pause on a clock of the fuzzer's own; face
// names from the input are resolved and remembered in a cache folder of
// its own, not the user's. Returns the field classes a form is read with.
inline const std::vector<const TClassInfo*>& PrepareFormFuzzing()
{
    static const std::vector<const TClassInfo*> fieldClasses = [] {
        setenv("XDG_CACHE_HOME", (std::filesystem::temp_directory_path() / "zarvo-fuzz-cache").c_str(), 1);
        RegisterEmbeddedResources();
        RegisterOutBarClasses();
        RegisterOutPanelClasses();
        SetClock(std::make_unique<TManualClock>());
        return std::vector<const TClassInfo*>{FindClassInfo(typeid(TZvGroupBar))};
    }();
    return fieldClasses;
}

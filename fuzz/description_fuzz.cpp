// Form descriptions from outside: any text must be read or rejected with an
// Exception, and whatever is read must write out to a description that
// reads back and writes out the same again.

#include "pack/outbar/GroupBar.h"
#include "pack/outbar/OutBarClasses.h"
#include "pack/outpanel/OutPanelClasses.h"
#include "platform/base/Exception.h"
#include "platform/controls/Form.h"
#include "platform/core/Clock.h"
#include "platform/core/FormReader.h"
#include "resources/EmbeddedResources.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The standard controls, the bars, their groups and lists, the
    // splitter panel and the header controls, with the program's resources
    // (the header panel's glyphs). A panel hidden by its description slides
    // in Loaded; its pauses pass on a clock of the fuzzer's own.
    // Face names from the input are resolved and remembered: in a cache
    // folder of the fuzzer's own, not the user's.
    static const bool registered =
        (setenv("XDG_CACHE_HOME", (std::filesystem::temp_directory_path() / "zarvo-fuzz-cache").c_str(), 1),
         RegisterEmbeddedResources(), RegisterOutBarClasses(), RegisterOutPanelClasses(),
         SetClock(std::make_unique<TManualClock>()), true);
    (void)registered;
    static const std::vector<const TClassInfo*> fieldClasses = {FindClassInfo(typeid(TZvGroupBar))};
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string written;
    {
        auto form = std::make_unique<TForm>(nullptr);
        try {
            ReadComponentDescription(form.get(), text, fieldClasses);
            written = WriteComponentDescription(form.get());
        } catch (const Exception&) {
            return 0;
        }
    }
    auto copy = std::make_unique<TForm>(nullptr);
    std::string rewritten;
    try {
        ReadComponentDescription(copy.get(), written, fieldClasses);
        rewritten = WriteComponentDescription(copy.get());
    } catch (const Exception& e) {
        std::fprintf(stderr, "A written description did not read back: %s\n%s", e.Message().c_str(), written.c_str());
        std::abort();
    }
    if (rewritten != written) {
        std::fprintf(stderr, "A description read back wrote differently:\n%s\n----\n%s", written.c_str(),
                     rewritten.c_str());
        std::abort();
    }
    return 0;
}

// Form descriptions from outside: any text must be read or rejected with an
// Exception, and whatever is read must write out to a description that
// reads back and writes out the same again.

#include "fuzz/FormFuzzing.h"
#include "platform/base/Exception.h"
#include "platform/controls/Form.h"
#include "platform/core/FormReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<const TClassInfo*>& fieldClasses = PrepareFormFuzzing();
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

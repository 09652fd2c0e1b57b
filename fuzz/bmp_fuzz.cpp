// libFuzzer target: any byte string fed to ReadBmp either yields a picture
// or raises one of the layer's exceptions. Anything else (another exception,
// a crash, a sanitizer report, a hang, unbounded memory) is a finding.
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/graphics/BmpCodec.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {
constexpr long long kMaxFuzzPixels = 1024 * 1024;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
    try {
        // A megapixel is far beyond any picture worth finding faults in, and
        // keeps a run at thousands of inputs a second: compressed inputs of a
        // few bytes may declare the reader's largest pictures.
        const TSurface surface = ReadBmp(stream, kMaxFuzzPixels);
        if (surface.Empty()) __builtin_trap(); // ReadBmp never returns an empty picture
    } catch (const Exception&) {
    }
    return 0;
}

#include "platform/backend/SdlLibrary.h"

#include "platform/base/Exception.h"

#include <dlfcn.h>

#include <optional>
#include <string>

namespace {

constexpr const char* kLibraryName = "libSDL2-2.0.so.0";

TSdlLibrary Load()
{
    // Kept loaded for the rest of the process: SDL's own threads and
    // handlers may outlive any one display.
    void* handle = dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* reason = dlerror();
        throw Exception(std::string("Cannot load the display library ") + kLibraryName + ": " +
                        (reason ? reason : "unknown error"));
    }
    TSdlLibrary library;
    const auto resolve = [handle](auto& pointer, const char* name) {
        void* symbol = dlsym(handle, name);
        if (!symbol) throw Exception(std::string("The display library ") + kLibraryName + " lacks " + name);
        pointer = reinterpret_cast<std::remove_reference_t<decltype(pointer)>>(symbol);
    };
#define ZV_SDL_RESOLVE(name) resolve(library.name, "SDL_" #name);
    ZV_SDL_FUNCTIONS(ZV_SDL_RESOLVE)
#undef ZV_SDL_RESOLVE
    return library;
}

}  // namespace

const TSdlLibrary& Sdl()
{
    // A failed load is tried again next time: the message goes to the
    // caller each time instead of a half-filled table.
    static std::optional<TSdlLibrary> library;
    if (!library) library = Load();
    return *library;
}

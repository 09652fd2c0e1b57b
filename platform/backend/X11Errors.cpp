/*
 * Uses the Xlib that the display library already loaded to install an error handler that swallows
 * BadWindow and passes every other error on to the handler it replaced.
 */
#include "platform/backend/X11Errors.h"

#include <X11/Xlib.h>
#include <dlfcn.h>

namespace {

using TErrorHandler = int (*)(Display*, XErrorEvent*);
using TSetErrorHandler = TErrorHandler (*)(TErrorHandler);

TErrorHandler gPreviousHandler = nullptr;

int IgnoreVanishedWindows(Display* display, XErrorEvent* error)
{
    if (error->error_code == BadWindow) return 0;
    return gPreviousHandler ? gPreviousHandler(display, error) : 0;
}

}  // namespace

void TolerateVanishedX11Windows()
{
    // The display library loaded Xlib; the program itself never links it.
    void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!xlib) return;
    auto* setErrorHandler = reinterpret_cast<TSetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    if (setErrorHandler) {
        const TErrorHandler previous = setErrorHandler(&IgnoreVanishedWindows);
        // A second call must not record this handler as its own predecessor, or the chain would
        // call itself without end.
        if (previous != &IgnoreVanishedWindows) gPreviousHandler = previous;
    }
    dlclose(xlib);
}

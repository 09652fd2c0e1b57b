// An X error about a window that is already gone must not end the program:
// it comes late, on whichever connection made the request, and Xlib's own
// answer to an error is to exit.

#include "platform/backend/SdlBackend.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

extern char** environ;

namespace {

// A display server of the test's own, so the test runs wherever Xvfb is
// installed, with or without a desktop.
class PrivateXServer {
public:
    PrivateXServer()
    {
        FName = ":" + std::to_string(600 + getpid() % 300);
        std::string display = FName;
        char* argv[] = {const_cast<char*>("Xvfb"), display.data(), const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"), nullptr};
        if (posix_spawnp(&FPid, "Xvfb", nullptr, nullptr, argv, environ) != 0) FPid = 0;
    }
    ~PrivateXServer()
    {
        if (FPid <= 0) return;
        kill(FPid, SIGTERM);
        waitpid(FPid, nullptr, 0);
    }
    const std::string& Name() const { return FName; }
    bool Started() const { return FPid > 0; }

private:
    std::string FName;
    pid_t FPid = 0;
};

template <typename T>
T Xlib(void* library, const char* name)
{
    return reinterpret_cast<T>(dlsym(library, name));
}

}  // namespace

TEST(X11Errors, ARequestAboutAWindowThatIsGoneDoesNotEndTheProgram)
{
    PrivateXServer server;
    if (!server.Started()) GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EXIT(
        {
            setenv("DISPLAY", server.Name().c_str(), 1);
            unsetenv("WAYLAND_DISPLAY");
            for (int attempt = 0; attempt < 100 && !TSdlBackend::DisplayAvailable(); ++attempt) usleep(50'000);
            TSdlBackend display;
            void* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
            if (!xlib) std::exit(2);
            Display* connection = Xlib<Display* (*)(const char*)>(xlib, "XOpenDisplay")(nullptr);
            if (!connection) std::exit(3);
            // A window that was made and destroyed at once: the request
            // about it fails on the server.
            const Window root = Xlib<Window (*)(Display*)>(xlib, "XDefaultRootWindow")(connection);
            const Window gone = Xlib<Window (*)(Display*, Window, int, int, unsigned, unsigned, unsigned,
                                                unsigned long, unsigned long)>(xlib, "XCreateSimpleWindow")(
                connection, root, 0, 0, 10, 10, 0, 0, 0);
            Xlib<int (*)(Display*, Window)>(xlib, "XDestroyWindow")(connection, gone);
            XEvent event{};
            event.xclient.type = ClientMessage;
            event.xclient.window = gone;
            event.xclient.format = 32;
            Xlib<Status (*)(Display*, Window, Bool, long, XEvent*)>(xlib, "XSendEvent")(connection, gone, False, 0,
                                                                                      &event);
            Xlib<int (*)(Display*, Bool)>(xlib, "XSync")(connection, False);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

// The demonstration program: the main window on a real display or, where
// there is none, each of its pages rendered to a PNG file.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "app/PageRenderer.h"
#include "app/SavedLayout.h"
#include "platform/app/Application.h"
#include "platform/app/MessageBox.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/base/Exception.h"
#include "platform/core/Motion.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::filesystem::path OutputDir = "screenshots";
    bool Headless = false;
    // Print when each step of the start-up was reached and end once the
    // first frame is on the screen (bench/startup_time reads this).
    bool StartupTrace = false;
    // Start with the layout of the form's description and leave the saved
    // layout as it is.
    bool DefaultLayout = false;
};

// One line a step, the time on the monotonic clock in nanoseconds, which a
// launcher compares with the moment it started the process.
void TraceStep(const Options& options, const char* step)
{
    if (!options.StartupTrace) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("step %s %lld\n", step, static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec);
    std::fflush(stdout);
}

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--output-dir" && i + 1 < argc)
            options.OutputDir = argv[++i];
        else if (arg == "--headless")
            options.Headless = true;
        else if (arg == "--startup-trace")
            options.StartupTrace = true;
        else if (arg == "--default-layout")
            options.DefaultLayout = true;
        else
            throw Exception("Unknown option '" + std::string(arg) +
                            "'. Options: --headless, --output-dir DIR, --startup-trace, --default-layout");
    }
    return options;
}

// Start-up in order, the loop, then the units stop before the application
// object and its forms are destroyed.
// The resident memory, from the kernel's account of the process.
void TraceResidentMemory()
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) {
            std::printf("rss %lld\n", std::atoll(line.c_str() + 6));
            std::fflush(stdout);
        }
}

// The form is restored to the saved `layout` (none when empty) before its
// first frame, so that a traced start-up includes it; what could not be
// restored is passed on to `work`.
template <typename Work>
void RunProgram(const Options& options, TBackend& display, const std::filesystem::path& layout, Work work)
{
    SetBackend(&display);
    {
        TApplication application;
        TDemoProgram program;
        application.Initialize();
        TraceStep(options, "units-started");
        TForm1* form = nullptr;
        application.CreateForm(form);
        const TSavedLayoutStart layoutStart = RestoreSavedLayout(*form, layout);
        TraceStep(options, "form-created");
        if (options.StartupTrace) {
            form->Show();
            application.ProcessMessages();
            TraceStep(options, "first-frame");
            TraceResidentMemory();
        } else {
            work(application, *form, layoutStart);
        }
    }
    SetBackend(nullptr);
}

// The window comes up as the user left it and is saved as the user leaves
// it. A layout that cannot be used is reported in a message box over the
// window: the user sees it before anything else, and it says once why the
// window looks as it does; the program then goes on as usual.
void RunWithSavedLayout(TApplication& application, TForm1& form, const std::filesystem::path& layout,
                        const TSavedLayoutStart& layoutStart)
{
    if (!layoutStart.Message.empty()) {
        form.Show();
        MessageBox(layoutStart.Message, "Saved layout", MB_OK | MB_ICONWARNING);
    }
    application.Run();
    try {
        SaveLayoutAtExit(form, layout, layoutStart);
    } catch (const Exception& e) {
        std::fprintf(stderr, "zarvo-demo: the layout was not saved: %s\n", e.what());
    }
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = ParseOptions(argc, argv);
        TraceStep(options, "main");
        if (!options.Headless && TSdlBackend::DisplayNamed()) {
            // Opened once: asking first whether it can be opened would
            // bring the display up twice.
            std::optional<TSdlBackend> display;
            try {
                display.emplace();
            } catch (const Exception& e) {
                std::fprintf(stderr, "zarvo-demo: %s\n", e.what());
            }
            if (display) {
                TraceStep(options, "display-opened");
                const std::filesystem::path layout = options.DefaultLayout ? std::filesystem::path() : SavedLayoutPath();
                RunProgram(options, *display, layout,
                           [&](TApplication& application, TForm1& form, const TSavedLayoutStart& layoutStart) {
                               PrepareMotionPreference();
                               RunWithSavedLayout(application, form, layout, layoutStart);
                           });
                return 0;
            }
        }
        if (!options.Headless && !options.StartupTrace)
            std::printf("No display available: rendering the pages to PNG files instead.\n");
        THeadlessBackend display;
        // The pages are rendered as designed, whatever layout was saved.
        RunProgram(options, display, {}, [&](TApplication& application, TForm1& form, const TSavedLayoutStart&) {
            form.Show();
            application.ProcessMessages();
            for (const auto& path : RenderPages(form, options.OutputDir)) std::printf("Rendered %s\n", path.c_str());
        });
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvo-demo: %s\n", e.what());
        return 1;
    }
}

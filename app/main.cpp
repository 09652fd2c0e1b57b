// The demonstration program: the main window on a real display or, where
// there is none, each of its pages rendered to a PNG file.

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "app/PageRenderer.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/base/Exception.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

struct Options {
    std::filesystem::path OutputDir = "screenshots";
    bool Headless = false;
};

Options ParseOptions(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--output-dir" && i + 1 < argc)
            options.OutputDir = argv[++i];
        else if (arg == "--headless")
            options.Headless = true;
        else
            throw Exception("Unknown option '" + std::string(arg) + "'. Options: --headless, --output-dir DIR");
    }
    return options;
}

// Start-up in order, the loop, then the units stop before the application
// object and its forms are destroyed.
template <typename Work>
void RunProgram(TBackend& display, Work work)
{
    SetBackend(&display);
    {
        TApplication application;
        TDemoProgram program;
        application.Initialize();
        TForm1* form = nullptr;
        application.CreateForm(form);
        work(application, *form);
    }
    SetBackend(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = ParseOptions(argc, argv);
        if (!options.Headless && TSdlBackend::DisplayAvailable()) {
            TSdlBackend display;
            RunProgram(display, [](TApplication& application, TForm1&) { application.Run(); });
            return 0;
        }
        if (!options.Headless) std::printf("No display available: rendering the pages to PNG files instead.\n");
        THeadlessBackend display;
        RunProgram(display, [&](TApplication& application, TForm1& form) {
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

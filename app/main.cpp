// The program: a window with panels and a click pad on a real display, or,
// where there is no display, the same window and a sample of the drawing
// layer rendered to PNG files.

#include "app/GraphicsSample.h"
#include "app/SampleForm.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/graphics/PngWriter.h"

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

void SavePng(const TSurface& surface, const std::filesystem::path& path)
{
    TFileStream stream(path.string(), TFileMode::fmCreate);
    WritePng(surface, stream);
    std::printf("Rendered %s\n", path.string().c_str());
}

int RunOnDisplay()
{
    TSdlBackend display;
    SetBackend(&display);
    {
        TApplication application;
        application.Initialize();
        TSampleForm* form = nullptr;
        application.CreateForm(form);
        application.Run();
    }
    SetBackend(nullptr);
    return 0;
}

int RenderHeadless(const Options& options)
{
    std::filesystem::create_directories(options.OutputDir);
    THeadlessBackend display;
    SetBackend(&display);
    {
        TApplication application;
        application.Initialize();
        TSampleForm* form = nullptr;
        application.CreateForm(form);
        form->Show();
        application.ProcessMessages();
        SavePng(*form->Handle()->Surface(), options.OutputDir / "sample-window.png");
    }
    SetBackend(nullptr);
    SavePng(RenderGraphicsSample(), options.OutputDir / "graphics.png");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        const Options options = ParseOptions(argc, argv);
        if (!options.Headless && TSdlBackend::DisplayAvailable()) return RunOnDisplay();
        if (!options.Headless) std::printf("No display available: rendering to PNG files instead.\n");
        return RenderHeadless(options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvo-demo: %s\n", e.what());
        return 1;
    }
}

// How long the program takes from entering main to the first presented
// frame of its main window, cold: fonts, classes and resources are set up
// for the first time, as when the program starts. Rendered headlessly.
// (The benchmark in groupbar_bench.cpp repeats the same start-up warm.)

#include "app/DemoProgram.h"
#include "app/MainForm.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"

#include <chrono>
#include <cstdio>

int main()
{
    const auto start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point presented;
    THeadlessBackend display;
    SetBackend(&display);
    {
        TApplication application;
        TDemoProgram program;
        application.Initialize();
        TForm1* form = nullptr;
        application.CreateForm(form);
        display.SetPresentHandler([&](TWindow* window, const TRect&) {
            if (window == form->Handle() && presented == std::chrono::steady_clock::time_point{})
                presented = std::chrono::steady_clock::now();
        });
        form->Show();
        application.ProcessMessages();
        display.SetPresentHandler(nullptr);
    }
    SetBackend(nullptr);
    if (presented == std::chrono::steady_clock::time_point{}) {
        std::fprintf(stderr, "The main window was never presented\n");
        return 1;
    }
    const std::chrono::duration<double, std::milli> elapsed = presented - start;
    std::printf("From main to the first presented frame of the main window: %.1f ms\n", elapsed.count());
    return 0;
}

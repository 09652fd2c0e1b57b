#pragma once

#include <SDL.h>

// The display library's functions that the SDL display uses.
#define ZV_SDL_FUNCTIONS(X)                                                                                            \
    X(ConvertPixels) X(CreateCursor) X(CreateSystemCursor) X(CreateWindow) X(Delay) X(DestroyWindow) X(FreeCursor)     \
    X(GetClipboardText) X(GetCurrentVideoDriver) X(GetCursor) X(GetDefaultCursor) X(GetDisplayBounds) X(GetError)      \
    X(GetGlobalMouseState) X(GetHint) X(GetKeyboardFocus) X(GetRGB) X(GetTicks64) X(GetWindowFlags)                   \
    X(GetWindowFromID) X(GetWindowID) X(GetWindowPosition) X(GetWindowSize) X(GetWindowSurface) X(GetWindowTitle)     \
    X(PeepEvents) X(PumpEvents)                                                                                        \
    X(HideWindow) X(InitSubSystem) X(LockSurface) X(PollEvent) X(PushEvent) X(Quit) X(QuitSubSystem) X(ResetHint)     \
    X(SetClipboardText) X(SetCursor) X(SetError) X(SetHint) X(SetWindowInputFocus) X(SetWindowMinimumSize)             \
    X(SetWindowPosition) X(SetWindowSize) X(SetWindowTitle) X(ShowCursor) X(ShowWindow) X(StartTextInput)              \
    X(StopTextInput)                                                                                                   \
    X(UnlockSurface) X(UpdateWindowSurfaceRects) X(WaitEvent) X(WaitEventTimeout) X(free)                           \
    X(EventState)

// The display library, loaded on first use. A program that never opens a
// display (a headless run, the tests) never loads it nor the many libraries
// it pulls in, which would cost every start-up several milliseconds.
struct TSdlLibrary {
#define ZV_SDL_POINTER(name) decltype(&::SDL_##name) name = nullptr;
    ZV_SDL_FUNCTIONS(ZV_SDL_POINTER)
#undef ZV_SDL_POINTER
};

// The loaded library; raises Exception when it cannot be loaded or lacks a
// function.
const TSdlLibrary& Sdl();

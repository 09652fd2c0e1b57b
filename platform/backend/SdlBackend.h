#pragma once

#include "platform/core/Backend.h"
#include "platform/core/Clipboard.h"
#include "platform/core/Cursor.h"

#include <SDL_keycode.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

// The virtual key of an SDL key code, 0 for keys the layer has no code for.
std::uint16_t VirtualKeyFromSdl(SDL_Keycode key);

// A custom cursor picture as the two bit planes SDL takes: one bit per
// pixel, rows of four bytes, the leftmost pixel in the highest bit.
struct TSdlCursorBits {
    std::array<std::uint8_t, 32 * 32 / 8> Data{};
    std::array<std::uint8_t, 32 * 32 / 8> Mask{};
};
// Raises Exception for a pixel value that is no TPixel and for a hot spot
// outside the picture.
TSdlCursorBits SdlCursorBits(const TCursorImage& image);

// A real display through SDL2: every top-level window with a client area
// becomes a native window showing that client area, the desktop's window
// manager draws the frame. Single-threaded, like the rest of the layer.
class TSdlBackend : public TBackend {
public:
    // Raises Exception when the display cannot be opened or another
    // backend of this kind is open.
    TSdlBackend();
    ~TSdlBackend() override;
    TSdlBackend(const TSdlBackend&) = delete;
    TSdlBackend& operator=(const TSdlBackend&) = delete;

    // Whether the environment names a display to open.
    static bool DisplayNamed();
    // Whether a display can be opened; leaves SDL as it found it.
    static bool DisplayAvailable();

    TSize ScreenSize() const override;
    void WindowCreated(TWindow* window) override;
    void WindowChanged(TWindow* window) override;
    void WindowDestroyed(TWindow* window) override;
    void Present(TWindow* window, const TRect& dirty) override;
    void SetCursor(const TCursorImage* cursor) override;
    void WaitEvents(int timeoutMs, const std::function<void(const TInputEvent&)>& deliver) override;
    void PollEvents(const std::function<void(const TInputEvent&)>& deliver) override;
    bool UserInputWaiting() override;

    // How long after one of our windows lost the keyboard the program still
    // counts as active, waiting for another of its windows to get it.
    static constexpr int FocusHandOverMs = 100;

private:
    using TDeliver = std::function<void(const TInputEvent&)>;

    struct TNativeWindow {
        SDL_Window* Handle = nullptr;
        // The native surface lost or never had the picture: the next
        // Present copies the whole client area, not just the dirty part.
        bool PresentAll = true;
        // The smallest client size the display was told, zero for none.
        TSize MinimumSize;
    };

    void CreateNative(TWindow* window, TNativeWindow& native);
    void DestroyNative(TWindow* window, TNativeWindow& native);
    void SyncNative(TWindow* window, TNativeWindow& native);
    void SyncMinimumSize(TWindow* window, TNativeWindow& native);
    void Show(TWindow* window, TNativeWindow& native);
    void ReturnKeyboard();

    TWindow* WindowFromId(std::uint32_t windowId) const;
    std::optional<TPoint> ScreenPosition(std::uint32_t windowId, int x, int y) const;

    void Translate(const SDL_Event& event, const TDeliver& deliver);
    void TranslateWindowEvent(const SDL_Event& event, const TDeliver& deliver);
    void TranslateKey(const SDL_Event& event, const TDeliver& deliver);
    void TranslateText(const SDL_Event& event, const TDeliver& deliver);
    void TranslateDrop(const SDL_Event& event, const TDeliver& deliver);
    static void DeliverDrop(std::vector<std::string> files, const TDeliver& deliver);
    void FollowDisplay(TWindow* window, TNativeWindow& native, const TDeliver& deliver);
    void DeliverDueDeactivation(const TDeliver& deliver);

    SDL_Cursor* NativeCursor(const TCursorImage& image);

    std::unordered_map<TWindow*, TNativeWindow> FWindows;
    // The last window that took the keyboard as a window of its own (not
    // a popup).
    SDL_Window* FKeyboardHome = nullptr;
    // One of the program's windows has the keyboard.
    bool FActive = false;
    std::unordered_map<std::uint32_t, TWindow*> FWindowsById;
    std::unordered_map<const TCursorImage*, SDL_Cursor*> FCursors;
    // When the program becomes inactive unless one of its windows gets the
    // keyboard first (SDL ticks).
    std::optional<std::uint64_t> FDeactivateAt;
    // The window whose place and size the program is taking over from the
    // display; they are not pushed back to it meanwhile.
    TWindow* FFollowing = nullptr;
    // The files of a desktop drop under way, delivered together when it
    // completes.
    std::optional<std::vector<std::string>> FDroppedFiles;

    // The desktop's clipboard, in place of the in-memory one while the
    // display is open.
    class TDesktopClipboard : public TClipboardProvider {
    public:
        void SetText(const std::string& text) override;
        std::string Text() override;
    };
    TDesktopClipboard FClipboard;
    TClipboardProvider* FPreviousClipboard = nullptr;
};

#pragma once

#include "platform/controls/Edit.h"
#include "platform/core/Clipboard.h"
#include "platform/graphics/Bitmap.h"
#include "tests/support/AppFixture.h"

#include <string>
#include <vector>

// Keys as a real keyboard delivers them to editing controls: the key going
// down, then the character it makes (Ctrl with a letter makes a control
// character), then the key going up.
class EditingFixture : public AppFixture {
protected:
    EditingFixture() { SetClipboardText(""); }

    void TapChar(std::uint16_t key, char32_t character)
    {
        PressKey(key);
        Display().Char(character);
        Settle();
        ReleaseKey(key);
    }
    void Ctrl(char letter)
    {
        PressKey(VK_CONTROL);
        TapChar(static_cast<std::uint16_t>(letter), static_cast<char32_t>(letter - 'A' + 1));
        ReleaseKey(VK_CONTROL);
    }
    void Backspace() { TapChar(VK_BACK, 8); }
    void Enter() { TapChar(VK_RETURN, U'\r'); }
    // A key with modifiers held around it: VK_SHIFT, VK_CONTROL or both.
    void Chord(const std::vector<std::uint16_t>& modifiers, std::uint16_t key)
    {
        for (std::uint16_t m : modifiers) PressKey(m);
        TapKey(key);
        for (std::uint16_t m : modifiers) ReleaseKey(m);
    }

    // Text widths in a control's font, measured the way the control
    // measures them.
    static int Width(TControl* control, const std::string& text)
    {
        TBitmap scratch(1, 1);
        scratch.Canvas().SetFont(control->Font());
        return scratch.Canvas().TextWidth(text);
    }

    // Pixels of `control`'s client area showing `color`.
    int CountPixels(TWinControl* control, TColor color)
    {
        int count = 0;
        const TRect client = control->ClientRect();
        for (int y = 0; y < client.Bottom; ++y)
            for (int x = 0; x < client.Right; ++x) count += Pixel(control, x, y) == ColorToRGB(color);
        return count;
    }
};

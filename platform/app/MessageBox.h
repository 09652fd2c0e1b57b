#pragma once

#include <string>

// Buttons and picture of a message box.
enum : unsigned {
    MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNOCANCEL = 0x3, MB_YESNO = 0x4,
    MB_ICONSTOP = 0x10, MB_ICONQUESTION = 0x20, MB_ICONWARNING = 0x30, MB_ICONINFORMATION = 0x40
};
// What the user chose.
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

// Shows `text` in a small modal window with a picture and buttons, and
// returns the button chosen; closing the window counts as Cancel (or No, or
// OK where that is the only button).
int MessageBox(const std::string& text, const std::string& caption, unsigned flags);

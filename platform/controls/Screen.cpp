/*
 * Keeps a map from cursor ids to cursor handles, the list of forms and the screen size, with
 * Screen() returning one instance created on first use. System cursors map to system shapes;
 * cursors built from pictures are owned in FOwnedPictures and mapped by pointer.
 */
#include "platform/controls/Screen.h"

#include "platform/controls/CursorPicture.h"
#include "platform/controls/Form.h"
#include "platform/core/Backend.h"
#include "platform/core/Input.h"

#include <algorithm>

TScreen::TScreen()
{
    using S = TCursorImage;
    const std::pair<TCursor, S::TShape> system[] = {
        {crDefault, S::Arrow},     {crArrow, S::Arrow},       {crCross, S::Cross},       {crIBeam, S::IBeam},
        {crSizeNESW, S::SizeNESW}, {crSizeNS, S::SizeNS},     {crSizeNWSE, S::SizeNWSE}, {crSizeWE, S::SizeWE},
        {crUpArrow, S::UpArrow},   {crHourGlass, S::Wait},    {crNo, S::No},             {crAppStart, S::AppStarting},
        {crHelp, S::Help},         {crHandPoint, S::Hand},    {crSizeAll, S::SizeAll},
    };
    for (const auto& [id, shape] : system) FCursors[id] = SystemCursor(shape);
    // crNone maps to a null cursor, so choosing it hides the pointer.
    FCursors[crNone] = nullptr;
    SetCursors(crDrag, std::make_unique<TCursorImage>(DragCursorPicture()));
    SetCursors(crMultiDrag, std::make_unique<TCursorImage>(MultiDragCursorPicture()));
    SetCursors(crNoDrop, std::make_unique<TCursorImage>(NoDropCursorPicture()));
    SetCursors(crHSplit, std::make_unique<TCursorImage>(HorizontalSplitCursorPicture()));
    SetCursors(crVSplit, std::make_unique<TCursorImage>(VerticalSplitCursorPicture()));
}

TScreen::~TScreen() = default;

int TScreen::Width() const
{
    // Without a backend the size falls back to 1280x1024, as does the height below.
    return Backend() ? Backend()->ScreenSize().cx : 1280;
}

int TScreen::Height() const
{
    return Backend() ? Backend()->ScreenSize().cy : 1024;
}

HCURSOR TScreen::Cursors(TCursor id) const
{
    const auto it = FCursors.find(id);
    // Unknown ids give the arrow.
    return it != FCursors.end() ? it->second : SystemCursor(TCursorImage::Arrow);
}

void TScreen::SetCursors(TCursor id, std::unique_ptr<TCursorImage> picture)
{
    // The picture stays in FOwnedPictures for the screen's lifetime, even after its id is
    // remapped, so the handle stays valid.
    FCursors[id] = picture.get();
    FOwnedPictures.push_back(std::move(picture));
}

void TScreen::SetCursors(TCursor id, HCURSOR cursor)
{
    // A handle set here is not owned by the screen.
    FCursors[id] = cursor;
}

void TScreen::SetCursor(TCursor value)
{
    if (FCursor == value) return;
    FCursor = value;
    if (value != crDefault) {
        ::SetCursor(Cursors(value));
    } else {
        // Let the window under the pointer choose again.
        const TPoint p = GetCursorPos();
        // WM_SETCURSOR with a client-area hit test makes the window under the pointer set its own
        // cursor again.
        if (HWND window = WindowFromPoint(p))
            SendMessage(window, WM_SETCURSOR, reinterpret_cast<std::intptr_t>(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    }
}

TCustomForm* TScreen::ActiveForm() const
{
    const HWND active = GetActiveWindow();
    for (TCustomForm* form : FForms)
        if (form->HandleAllocated() && form->Handle() == active) return form;
    return nullptr;
}

void TScreen::AddForm(TCustomForm* form)
{
    FForms.push_back(form);
}

void TScreen::RemoveForm(TCustomForm* form)
{
    // Removes every entry for the form.
    FForms.erase(std::remove(FForms.begin(), FForms.end(), form), FForms.end());
}

TScreen& Screen()
{
    static TScreen screen;
    return screen;
}

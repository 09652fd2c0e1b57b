// Draws the image strips of resources/bitmaps: the shortcut icons (BITMAP1,
// BITMAP2) and the mail folder icons (SMALLIMAGES, LARGEIMAGES), each at
// 16 x 16 and 32 x 32, on a fuchsia background that the image lists treat as
// transparent; and the hot button's 14 x 13 glyphs (CLOSEBUTTON,
// HOTBUTTONPINDOWN, HOTBUTTONPINUP) on silver, their transparent colour.
// Everything is drawn in the 16 standard colours so the 4-bit files hold
// exactly what was drawn.
//
//   zarvo-draw-image-strips <folder> [preview.png]
//
// The preview shows every strip four times enlarged on a button-face grey,
// for looking at the icons while changing them.

#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/graphics/Bitmap.h"
#include "platform/graphics/BmpCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

constexpr TColor kTransparent = clFuchsia;

// The canvas of one icon, whose helpers outline their shapes with a
// one-pixel pen.
class TCell {
public:
    TCell(TCanvas& canvas, int size) : FCanvas(canvas), FSize(size) {}

    int Size() const { return FSize; }
    bool Large() const { return FSize >= 32; }

    void Box(TRect r, TColor fill, TColor outline)
    {
        Tools(fill, outline);
        FCanvas.Rectangle(r);
    }

    void Fill(TRect r, TColor color)
    {
        FCanvas.Brush().SetColor(color);
        FCanvas.FillRect(r);
    }

    void Oval(TRect r, TColor fill, TColor outline)
    {
        Tools(fill, outline);
        FCanvas.Ellipse(r.Left, r.Top, r.Right, r.Bottom);
    }

    void Shape(std::initializer_list<TPoint> points, TColor fill, TColor outline)
    {
        Tools(fill, outline);
        FCanvas.Polygon(std::span<const TPoint>(points.begin(), points.size()));
    }

    // A line including both of its ends.
    void Line(TPoint from, TPoint to, TColor color)
    {
        FCanvas.Pen().SetColor(color);
        FCanvas.Pen().SetStyle(psSolid);
        FCanvas.MoveTo(from.X, from.Y);
        FCanvas.LineTo(to.X, to.Y);
        Dot(to.X, to.Y, color);
    }

    void Dot(int x, int y, TColor color) { FCanvas.SetPixel(x, y, color); }

private:
    void Tools(TColor fill, TColor outline)
    {
        FCanvas.Brush().SetStyle(fill == clNone ? bsClear : bsSolid);
        if (fill != clNone) FCanvas.Brush().SetColor(fill);
        FCanvas.Pen().SetStyle(outline == clNone ? psClear : psSolid);
        if (outline != clNone) FCanvas.Pen().SetColor(outline);
    }

    TCanvas& FCanvas;
    int FSize;
};

// ---- Shapes shared by several icons; each adds detail when drawn large.

// A sheet of paper with its top-right corner folded over.
void Page(TCell& c, TRect r, int fold)
{
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    c.Shape({{r.Left, r.Top}, {right - fold, r.Top}, {right, r.Top + fold}, {right, bottom}, {r.Left, bottom}}, clWhite,
            clBlack);
    c.Shape({{right - fold, r.Top}, {right - fold, r.Top + fold}, {right, r.Top + fold}}, clSilver, clBlack);
    if (c.Large()) {
        // A shadow along the inner right and bottom edges.
        c.Line({right - 1, r.Top + fold + 1}, {right - 1, bottom - 1}, clSilver);
        c.Line({r.Left + 1, bottom - 1}, {right - 1, bottom - 1}, clSilver);
    }
}

// Lines of writing from `top` down to `bottom`, every `step` pixels; the
// lengths vary a little like text.
void Writing(TCell& c, int left, int right, int top, int bottom, int step, TColor color)
{
    static constexpr int kShort[] = {0, 2, 0, 4, 1, 3};
    int i = 0;
    for (int y = top; y <= bottom; y += step, ++i) c.Line({left, y}, {right - kShort[i % 6], y}, color);
}

// The back of an envelope: the body, the flap folded down over it, and
// when large the side folds in shadow.
void Envelope(TCell& c, TRect r)
{
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    const int middle = (r.Left + right) / 2;
    const int tip = r.Top + (r.Height() * 11) / 20;
    c.Box(r, clWhite, clBlack);
    if (c.Large()) {
        c.Shape({{r.Left + 1, bottom - 1}, {middle, tip - 1}, {right - 1, bottom - 1}}, clSilver, clSilver);
        c.Line({r.Left + 1, bottom - 1}, {middle - 1, tip}, clGray);
        c.Line({right - 1, bottom - 1}, {middle + 1, tip}, clGray);
        c.Line({r.Left + 1, bottom - 1}, {right - 1, bottom - 1}, clGray);
    }
    c.Shape({{r.Left, r.Top}, {middle, tip}, {right, r.Top}}, c.Large() ? clWhite : clSilver, clBlack);
    // An even width has two middle pixels; the flap meets at both.
    if ((right - r.Left) % 2 == 1) c.Dot(middle + 1, tip, clBlack);
}

// An arrow pointing right whose tip is at (tipX, y); `half` is half the
// height of its head, and the shaft is a little more than half as high.
void ArrowRight(TCell& c, int fromX, int tipX, int y, int half, TColor fill, TColor outline)
{
    const int shaft = half / 2;
    const int neck = tipX - half;
    c.Shape({{fromX, y - shaft},
             {neck, y - shaft},
             {neck, y - half},
             {tipX, y},
             {neck, y + half},
             {neck, y + shaft},
             {fromX, y + shaft}},
            fill, outline);
}

// An arrow pointing up whose tip is at (x, tipY).
void ArrowUp(TCell& c, int x, int tipY, int toY, int half, TColor fill, TColor outline)
{
    const int shaft = half / 2;
    const int neck = tipY + half;
    c.Shape({{x, tipY},
             {x + half, neck},
             {x + shaft, neck},
             {x + shaft, toY},
             {x - shaft, toY},
             {x - shaft, neck},
             {x - half, neck}},
            fill, outline);
}

// An open desk tray seen slightly from above: its inside, then the front.
void Tray(TCell& c, TRect r)
{
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    const int lip = c.Large() ? 5 : 3;
    const int slant = c.Large() ? 3 : 2;
    c.Shape({{r.Left, r.Top}, {right, r.Top}, {right - slant, bottom}, {r.Left + slant, bottom}}, clGray, clBlack);
    c.Shape({{r.Left, bottom - lip}, {right, bottom - lip}, {right - slant, bottom}, {r.Left + slant, bottom}}, clSilver,
            clBlack);
    if (c.Large()) {
        c.Line({r.Left + 2, bottom - lip + 1}, {right - 2, bottom - lip + 1}, clWhite);
        c.Box({r.Left + (r.Width() - 10) / 2, bottom - 3, r.Left + (r.Width() + 10) / 2, bottom - 1}, clGray, clNone);
    }
}

// A yellow sticky note with its bottom-right corner curling up.
void StickyNote(TCell& c, TRect r)
{
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    const int curl = c.Large() ? 7 : 4;
    c.Shape({{r.Left, r.Top}, {right, r.Top}, {right, bottom - curl}, {right - curl, bottom}, {r.Left, bottom}}, clYellow,
            clOlive);
    c.Shape({{right, bottom - curl}, {right - curl, bottom - curl}, {right - curl, bottom}}, clWhite, clOlive);
    if (c.Large()) {
        c.Fill({r.Left + 1, r.Top + 1, right, r.Top + 5}, clOlive);
        Writing(c, r.Left + 4, right - 4, r.Top + 9, bottom - curl - 2, 4, clOlive);
        c.Line({r.Left + 4, bottom - 4}, {right - curl - 3, bottom - 4}, clOlive);
    } else {
        c.Line({r.Left + 1, r.Top + 1}, {right - 1, r.Top + 1}, clOlive);
        Writing(c, r.Left + 3, right - 3, r.Top + 5, bottom - curl, 3, clOlive);
    }
}

// A pencil at 45 degrees, its tip at `tip` and its end `length` pixels up
// and to the right; `width` is the thickness of its painted body. Each
// pixel is coloured by where its centre lies along and across the pencil,
// which keeps the point symmetric at any size.
void Pencil(TCell& c, TPoint tip, int length, int width)
{
    const double half = width / 2.0;
    const double cone = width + 1.5;
    const double eraser = width * 0.75 + 1;
    const double reach = length * 1.4142;
    for (int y = tip.Y - length - width; y <= tip.Y + 1; ++y)
        for (int x = tip.X - 1; x <= tip.X + length + width; ++x) {
            // Along the pencil and across it, in pixels, from the tip.
            const double along = ((x - tip.X) - (y - tip.Y)) * 0.7072;
            const double across = ((x - tip.X) + (y - tip.Y)) * 0.7072;
            const double side = std::abs(across);
            if (along < -0.2 || along > reach || side > half + 1) continue;
            if (along < cone) {
                const double edge = along / cone * (half + 1);
                if (side > edge + 0.35) continue;
                if (along < cone * 0.4) c.Dot(x, y, clBlack);
                else c.Dot(x, y, side > edge - 0.75 ? clBlack : across > 0 ? clSilver : clWhite);
                continue;
            }
            TColor color = across > half / 3 ? clOlive : clYellow;
            if (along > reach - eraser) color = across > half / 3 ? clMaroon : clRed;
            if (side > half || along > reach - 1) color = clBlack;
            c.Dot(x, y, color);
        }
}

// A person: a round head over shoulders.
void Person(TCell& c, TRect r, TColor fill, TColor outline)
{
    const int w = r.Width();
    const int head = (w * 5 + 8) / 9;
    const int headLeft = r.Left + (w - head) / 2;
    c.Oval({r.Left, r.Top + head - 1, r.Right, r.Bottom + r.Height() / 2}, fill, outline);
    c.Oval({headLeft, r.Top, headLeft + head, r.Top + head}, fill, outline);
}

// A sun: a yellow disc with rays.
void Sun(TCell& c, TPoint centre, int radius)
{
    const int ray = radius + (c.Large() ? 4 : 2);
    const int diagonal = (ray * 7) / 10;
    for (const TPoint d : {TPoint{1, 0}, TPoint{0, 1}, TPoint{-1, 0}, TPoint{0, -1}})
        c.Line({centre.X + d.X * (radius + 1), centre.Y + d.Y * (radius + 1)}, {centre.X + d.X * ray, centre.Y + d.Y * ray},
               clRed);
    for (const TPoint d : {TPoint{1, 1}, TPoint{1, -1}, TPoint{-1, 1}, TPoint{-1, -1}})
        c.Line({centre.X + d.X * (radius - 1), centre.Y + d.Y * (radius - 1)},
               {centre.X + d.X * diagonal, centre.Y + d.Y * diagonal}, clRed);
    c.Oval({centre.X - radius, centre.Y - radius, centre.X + radius + 1, centre.Y + radius + 1}, clYellow, clRed);
    if (c.Large()) c.Oval({centre.X - radius + 2, centre.Y - radius + 2, centre.X, centre.Y}, clWhite, clNone);
}

// A clock face with its hands at ten past ten.
void Clock(TCell& c, TRect r)
{
    const int cx = (r.Left + r.Right - 1) / 2, cy = (r.Top + r.Bottom - 1) / 2;
    c.Oval(r, clBlue, clNavy);
    const int rim = c.Large() ? 3 : 2;
    c.Oval(InflateRect(r, -rim, -rim), clWhite, clNone);
    if (c.Large()) {
        c.Oval(InflateRect(r, -1, -1), clNone, clAqua);
        c.Oval(InflateRect(r, -rim, -rim), clWhite, clNavy);
        const int mark = r.Width() / 2 - rim - 2;
        c.Line({cx, cy - mark}, {cx, cy - mark + 1}, clGray);
        c.Line({cx, cy + mark}, {cx, cy + mark - 1}, clGray);
        c.Line({cx - mark, cy}, {cx - mark + 1, cy}, clGray);
        c.Line({cx + mark, cy}, {cx + mark - 1, cy}, clGray);
        c.Line({cx, cy}, {cx - 4, cy - 3}, clBlack);
        c.Line({cx, cy}, {cx + 5, cy - 5}, clBlack);
        c.Dot(cx, cy, clRed);
    } else {
        c.Line({cx, cy}, {cx, cy - 3}, clBlack);
        c.Line({cx, cy}, {cx + 3, cy}, clBlack);
    }
}

// A book seen from the front: a cover with its spine on the left.
void Book(TCell& c, TRect r, TColor cover, TColor dark, TColor light)
{
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    const int spine = c.Large() ? 5 : 3;
    // The page edges show below and to the right of the cover.
    c.Box({r.Left + 1, r.Top + 1, r.Right, r.Bottom}, clWhite, clBlack);
    c.Box({r.Left, r.Top, right, bottom}, cover, clBlack);
    c.Box({r.Left, r.Top, r.Left + spine, bottom}, dark, clBlack);
    c.Line({r.Left + spine + 1, r.Top + 1}, {right - 2, r.Top + 1}, light);
    c.Line({r.Left + spine + 1, r.Top + 1}, {r.Left + spine + 1, bottom - 2}, light);
}

// A manila folder with a sheet of paper showing between its back, which
// has the tab, and its front.
void Folder(TCell& c, TRect r)
{
    const int right = r.Right - 1, bottom = r.Bottom - 1;
    const int tab = c.Large() ? 4 : 2;
    const int tabRight = r.Left + r.Width() * 2 / 5;
    const int front = r.Top + tab + (c.Large() ? 6 : 3);
    c.Shape({{r.Left, r.Top + tab},
             {r.Left + tab, r.Top},
             {tabRight, r.Top},
             {tabRight + tab, r.Top + tab},
             {right, r.Top + tab},
             {right, bottom},
             {r.Left, bottom}},
            clOlive, clBlack);
    if (c.Large()) {
        c.Box({r.Left + 3, r.Top + tab + 2, right - 2, front + 2}, clWhite, clBlack);
        Writing(c, r.Left + 6, right - 6, r.Top + tab + 4, front, 2, clGray);
    } else {
        c.Box({r.Left + 2, r.Top + tab + 1, right - 1, front + 1}, clWhite, clBlack);
    }
    c.Box({r.Left, front, r.Right, r.Bottom}, clYellow, clBlack);
    if (c.Large()) c.Line({r.Left + 1, front + 1}, {right - 1, front + 1}, clWhite);
}

// A picture in a silver frame: hills under a sun in a blue sky.
void FramedPicture(TCell& c, TRect r)
{
    const int rim = c.Large() ? 3 : 2;
    c.Box(r, clSilver, clBlack);
    const TRect sky = InflateRect(r, -rim, -rim);
    c.Box(sky, clAqua, clGray);
    const int right = sky.Right - 2, bottom = sky.Bottom - 2;
    const int w = sky.Width(), h = sky.Height();
    c.Shape({{sky.Left + 1, bottom},
             {sky.Left + 1, sky.Top + h * 3 / 5},
             {sky.Left + w / 4, sky.Top + h * 2 / 5},
             {sky.Left + w / 2, sky.Top + h * 3 / 5},
             {sky.Left + w * 2 / 3, sky.Top + h / 2},
             {right, sky.Top + h * 7 / 10},
             {right, bottom}},
            clGreen, clNone);
    const int sun = c.Large() ? 3 : 2;
    const TPoint centre{sky.Left + w * 3 / 4, sky.Top + h / 4 + 1};
    c.Oval({centre.X - sun, centre.Y - sun, centre.X + sun + 1, centre.Y + sun + 1}, clYellow, c.Large() ? clOlive : clNone);
}

// ---- The shortcut icons.

void DrawMailClient(TCell& c)
{
    if (c.Large()) {
        Clock(c, {0, 0, 25, 25});
        Envelope(c, {11, 16, 32, 31});
    } else {
        Clock(c, {0, 0, 13, 13});
        Envelope(c, {5, 8, 16, 16});
    }
}

void DrawTextPage(TCell& c)
{
    if (c.Large()) {
        Page(c, {4, 0, 28, 32}, 7);
        c.Line({8, 5}, {17, 5}, clNavy);
        c.Line({8, 6}, {17, 6}, clNavy);
        Writing(c, 8, 23, 11, 27, 3, clGray);
    } else {
        Page(c, {2, 0, 14, 16}, 4);
        Writing(c, 4, 11, 5, 13, 2, clNavy);
    }
}

void DrawSend(TCell& c)
{
    if (c.Large()) {
        Envelope(c, {0, 4, 24, 22});
        ArrowRight(c, 12, 31, 24, 7, clLime, clGreen);
    } else {
        Envelope(c, {0, 2, 12, 11});
        ArrowRight(c, 5, 15, 12, 4, clLime, clGreen);
    }
}

void DrawAddressBook(TCell& c)
{
    if (c.Large()) {
        Book(c, {3, 1, 28, 31}, clTeal, clNavy, clAqua);
        const TColor tabs[] = {clRed, clYellow, clLime, clAqua};
        for (int i = 0; i < 4; ++i) c.Box({26, 4 + i * 6, 31, 9 + i * 6}, tabs[i], clBlack);
        c.Box({11, 7, 24, 24}, clWhite, clBlack);
        Person(c, {13, 9, 22, 19}, clBlue, clNavy);
        c.Fill({12, 19, 23, 23}, clWhite);
        c.Line({13, 21}, {21, 21}, clGray);
        for (int y = 5; y <= 26; y += 3) c.Line({3, y}, {6, y}, clSilver);
    } else {
        Book(c, {1, 0, 14, 16}, clTeal, clNavy, clAqua);
        c.Box({13, 2, 16, 5}, clRed, clBlack);
        c.Box({13, 6, 16, 9}, clYellow, clBlack);
        c.Box({13, 10, 16, 13}, clLime, clBlack);
        Person(c, {6, 3, 12, 9}, clWhite, clNavy);
        c.Fill({5, 9, 13, 11}, clTeal);
        c.Line({6, 12}, {11, 12}, clAqua);
    }
}

// A paper clip standing slightly tilted: one long loop around a shorter
// inner one, in a wire with a dark edge and a light face.
void DrawPaperClip(TCell& c)
{
    const auto wire = [&](std::initializer_list<TPoint> path, TColor color) {
        const TPoint* previous = nullptr;
        for (const TPoint& p : path) {
            if (previous) c.Line(*previous, p, color);
            previous = &p;
        }
    };
    if (c.Large()) {
        const auto clip = [&](int dx, int dy, TColor color) {
            wire({{12 + dx, 10 + dy}, {12 + dx, 24 + dy}, {13 + dx, 26 + dy}, {15 + dx, 27 + dy}, {17 + dx, 26 + dy},
                  {18 + dx, 24 + dy}, {18 + dx, 5 + dy},  {17 + dx, 3 + dy},  {15 + dx, 2 + dy},  {13 + dx, 2 + dy},
                  {11 + dx, 3 + dy}, {9 + dx, 5 + dy},   {8 + dx, 7 + dy},   {8 + dx, 26 + dy},  {9 + dx, 28 + dy},
                  {11 + dx, 30 + dy}, {14 + dx, 31 + dy}, {17 + dx, 31 + dy}, {20 + dx, 30 + dy}, {22 + dx, 28 + dy},
                  {23 + dx, 26 + dy}, {23 + dx, 9 + dy}},
                 color);
        };
        clip(1, 0, clBlack);
        clip(-1, 0, clBlack);
        clip(0, 0, clGray);
        clip(0, -1, clSilver);
    } else {
        wire({{7, 5}, {7, 11}, {8, 12}, {9, 11}, {9, 2}, {8, 1}, {6, 1}, {5, 2}, {4, 3}, {4, 13}, {5, 14}, {7, 15}, {9, 15},
              {11, 14}, {12, 13}, {12, 4}},
             clBlack);
        wire({{6, 5}, {6, 11}}, clGray);
        wire({{3, 4}, {3, 12}}, clGray);
        wire({{10, 3}, {10, 11}}, clGray);
    }
}

void DrawMail(TCell& c)
{
    if (c.Large()) {
        Envelope(c, {1, 6, 31, 27});
    } else {
        Envelope(c, {0, 3, 16, 14});
    }
}

void DrawCopy(TCell& c)
{
    if (c.Large()) {
        Page(c, {2, 0, 20, 23}, 5);
        Writing(c, 5, 16, 8, 19, 3, clGray);
        Page(c, {12, 8, 30, 31}, 5);
        Writing(c, 15, 26, 16, 28, 3, clNavy);
    } else {
        Page(c, {1, 0, 11, 12}, 3);
        Writing(c, 3, 7, 5, 9, 2, clGray);
        Page(c, {5, 4, 15, 16}, 3);
        Writing(c, 7, 12, 9, 13, 2, clNavy);
    }
}

void DrawNote(TCell& c)
{
    if (c.Large()) {
        StickyNote(c, {2, 2, 30, 30});
    } else {
        StickyNote(c, {1, 1, 15, 15});
    }
}

void DrawFolder(TCell& c)
{
    if (c.Large()) {
        Folder(c, {1, 4, 31, 29});
    } else {
        Folder(c, {0, 2, 16, 15});
    }
}

void DrawPicture(TCell& c)
{
    if (c.Large()) {
        FramedPicture(c, {1, 4, 31, 28});
    } else {
        FramedPicture(c, {0, 2, 16, 14});
    }
}

// ---- The mail folder icons.

void DrawToday(TCell& c)
{
    if (c.Large()) {
        Page(c, {2, 8, 23, 32}, 5);
        Writing(c, 5, 19, 16, 28, 3, clGray);
        Sun(c, {23, 8}, 5);
    } else {
        Page(c, {1, 5, 12, 16}, 3);
        Writing(c, 3, 9, 9, 13, 2, clGray);
        Sun(c, {11, 4}, 3);
    }
}

void DrawInbox(TCell& c)
{
    if (c.Large()) {
        Envelope(c, {5, 2, 27, 18});
        Tray(c, {0, 14, 32, 30});
    } else {
        Envelope(c, {2, 1, 14, 9});
        Tray(c, {0, 7, 16, 15});
    }
}

void DrawCalendar(TCell& c)
{
    if (c.Large()) {
        c.Box({2, 3, 30, 31}, clWhite, clBlack);
        c.Box({2, 3, 30, 10}, clRed, clBlack);
        c.Line({3, 4}, {28, 4}, clWhite);
        for (int x : {8, 23}) c.Box({x, 1, x + 3, 7}, clSilver, clBlack);
        for (int y = 13; y <= 27; y += 4)
            for (int x = 5; x <= 25; x += 4) c.Box({x, y, x + 3, y + 2}, clSilver, clNone);
        c.Box({16, 20, 22, 25}, clBlue, clNavy);
    } else {
        c.Box({1, 2, 15, 16}, clWhite, clBlack);
        c.Box({1, 2, 15, 6}, clRed, clBlack);
        c.Dot(4, 1, clBlack);
        c.Dot(11, 1, clBlack);
        for (int y = 8; y <= 13; y += 2)
            for (int x = 3; x <= 12; x += 3) c.Line({x, y}, {x + 1, y}, clGray);
        c.Box({9, 10, 12, 13}, clBlue, clNavy);
    }
}

void DrawContacts(TCell& c)
{
    if (c.Large()) {
        c.Box({1, 5, 31, 27}, clWhite, clBlack);
        c.Fill({2, 6, 30, 10}, clNavy);
        c.Box({4, 12, 14, 24}, clAqua, clTeal);
        Person(c, {5, 13, 13, 21}, clBlue, clNavy);
        c.Fill({5, 21, 13, 23}, clAqua);
        Writing(c, 16, 28, 13, 23, 3, clGray);
        c.Box({11, 26, 21, 30}, clSilver, clBlack);
    } else {
        c.Box({0, 2, 16, 14}, clWhite, clBlack);
        c.Fill({1, 3, 15, 5}, clNavy);
        Person(c, {2, 6, 8, 11}, clBlue, clNavy);
        c.Fill({1, 11, 9, 13}, clWhite);
        Writing(c, 9, 13, 7, 11, 2, clGray);
    }
}

void DrawTasks(TCell& c)
{
    const auto check = [&](int x, int y, int size) {
        c.Line({x, y}, {x + size / 2, y + size / 2}, clGreen);
        c.Line({x + size / 2, y + size / 2}, {x + size + size / 2, y - size}, clGreen);
    };
    if (c.Large()) {
        c.Box({4, 3, 28, 32}, clWhite, clBlack);
        c.Box({10, 0, 22, 6}, clSilver, clBlack);
        c.Line({11, 4}, {20, 4}, clGray);
        for (int i = 0; i < 3; ++i) {
            const int y = 10 + i * 7;
            c.Box({7, y, 12, y + 5}, clWhite, clGray);
            c.Line({14, y + 2}, {25, y + 2}, clNavy);
            if (i < 2) {
                check(8, y + 2, 2);
                check(9, y + 2, 2);
            }
        }
    } else {
        c.Box({2, 1, 14, 16}, clWhite, clBlack);
        c.Box({5, 0, 11, 3}, clSilver, clBlack);
        for (int y : {6, 10, 14}) c.Line({9, y - 1}, {12, y - 1}, clNavy);
        check(4, 5, 2);
        check(4, 9, 2);
        c.Box({4, 12, 7, 15}, clWhite, clGray);
    }
}

void DrawJournal(TCell& c)
{
    if (c.Large()) {
        Book(c, {1, 2, 23, 31}, clMaroon, clBlack, clRed);
        c.Box({10, 8, 20, 14}, clYellow, clOlive);
        Pencil(c, {14, 27}, 16, 4);
    } else {
        Book(c, {0, 1, 12, 16}, clMaroon, clBlack, clRed);
        c.Box({5, 4, 10, 7}, clYellow, clNone);
        Pencil(c, {7, 14}, 8, 2);
    }
}

void DrawDeletedItems(TCell& c)
{
    if (c.Large()) {
        c.Shape({{6, 8}, {26, 8}, {24, 31}, {8, 31}}, clSilver, clBlack);
        for (int x : {11, 16, 21}) c.Line({x, 11}, {x, 28}, clGray);
        for (int x : {12, 17, 22}) c.Line({x, 11}, {x, 28}, clWhite);
        c.Box({4, 4, 28, 9}, clSilver, clBlack);
        c.Line({5, 5}, {26, 5}, clWhite);
        c.Box({12, 1, 20, 5}, clGray, clBlack);
    } else {
        c.Shape({{3, 5}, {12, 5}, {11, 15}, {4, 15}}, clSilver, clBlack);
        for (int x : {6, 9}) c.Line({x, 7}, {x, 13}, clGray);
        c.Box({2, 3, 14, 6}, clSilver, clBlack);
        c.Box({6, 1, 10, 4}, clGray, clBlack);
    }
}

void DrawDrafts(TCell& c)
{
    if (c.Large()) {
        Page(c, {2, 0, 24, 30}, 6);
        Writing(c, 5, 19, 9, 24, 3, clGray);
        Pencil(c, {13, 27}, 17, 4);
    } else {
        Page(c, {1, 0, 12, 15}, 3);
        Writing(c, 3, 9, 5, 11, 2, clGray);
        Pencil(c, {7, 14}, 8, 2);
    }
}

void DrawSentItems(TCell& c)
{
    if (c.Large()) {
        Envelope(c, {0, 10, 24, 28});
        ArrowRight(c, 16, 31, 8, 7, clLime, clGreen);
    } else {
        Envelope(c, {0, 6, 12, 15});
        ArrowRight(c, 7, 15, 4, 4, clLime, clGreen);
    }
}

void DrawOutbox(TCell& c)
{
    if (c.Large()) {
        Tray(c, {0, 14, 32, 30});
        ArrowUp(c, 16, 0, 22, 8, clLime, clGreen);
    } else {
        Tray(c, {0, 7, 16, 15});
        ArrowUp(c, 8, 0, 11, 4, clLime, clGreen);
    }
}

using TDrawIcon = void (*)(TCell&);

// New icons go at the end: forms and code refer to the others by index.
// Both strips end with a folder and a picture, for files dropped from the
// desktop.
const TDrawIcon kShortcutIcons[] = {DrawMailClient, DrawTextPage, DrawSend, DrawAddressBook, DrawPaperClip,
                                    DrawMail,       DrawCopy,     DrawNote, DrawFolder,      DrawPicture};

const TDrawIcon kFolderIcons[] = {DrawToday,  DrawInbox,   DrawCalendar,     DrawContacts, DrawTasks,
                                  DrawJournal, DrawNote,   DrawDeletedItems, DrawDrafts,   DrawSentItems,
                                  DrawOutbox,  DrawFolder, DrawPicture};

template <std::size_t N>
std::unique_ptr<TBitmap> DrawStrip(const TDrawIcon (&icons)[N], int size)
{
    auto strip = std::make_unique<TBitmap>(static_cast<int>(N) * size, size);
    for (std::size_t i = 0; i < N; ++i) {
        // A bitmap of its own keeps each icon inside its cell.
        TBitmap icon(size, size);
        icon.Canvas().Brush().SetColor(kTransparent);
        icon.Canvas().FillRect({0, 0, size, size});
        TCell cell(icon.Canvas(), size);
        icons[i](cell);
        strip->Canvas().Draw(static_cast<int>(i) * size, 0, icon);
    }
    return strip;
}

// The strips one below the other, each pixel a 4 x 4 block and the icons
// apart, transparent pixels in button-face grey.
void WritePreview(const std::vector<const TBitmap*>& strips, const std::string& fileName)
{
    constexpr int kZoom = 4, kGap = 8;
    int width = 0, height = kGap;
    for (const TBitmap* strip : strips) {
        const int count = strip->Width() / strip->Height();
        width = std::max(width, count * (strip->Height() * kZoom + kGap) + kGap);
        height += strip->Height() * kZoom + kGap;
    }
    TBitmap preview(width, height);
    TCanvas& canvas = preview.Canvas();
    canvas.Brush().SetColor(clSilver);
    canvas.FillRect({0, 0, width, height});
    int top = kGap;
    for (const TBitmap* strip : strips) {
        const TSurface& pixels = strip->Surface();
        const int size = pixels.Height();
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < pixels.Width(); ++x) {
                const TColor color = RGBFromPixel(pixels.Pixel(x, y));
                if (color == kTransparent) continue;
                const int left = kGap + x / size * (size * kZoom + kGap) + x % size * kZoom;
                canvas.Brush().SetColor(color);
                canvas.FillRect(Bounds(left, top + y * kZoom, kZoom, kZoom));
            }
        top += size * kZoom + kGap;
    }
    preview.SaveToPngFile(fileName);
}

void WriteStrip(const TBitmap& strip, const std::string& fileName)
{
    TFileStream stream(fileName, TFileMode::fmCreate);
    WriteBmp4Bit(strip.Surface(), stream);
}

// The hot button's glyphs, a character a pixel: '.' silver (transparent),
// 'K' black, 'W' white, 'G' grey, 'Y' yellow.
using TGlyphRows = std::vector<std::string>;

const TGlyphRows kCloseGlyph = {
    "..............", "..............", "..............", "...KK....KK...", "....KK..KK....",
    ".....KKKK.....", "......KK......", ".....KKKK.....", "....KK..KK....", "...KK....KK...",
    "..............", "..............", ".............."};
// A push pin pressed in, seen from its head.
const TGlyphRows kPinDownGlyph = {
    "..............", ".....KKKK.....", "....KWYYYK....", "...KWYYYYGK...", "...KYYYYYGK...",
    "...KYYYYGGK...", "...KYYYGGGK...", "....KGGGGK....", "...K.KKKK.....", "..K...........",
    ".K............", "..............", ".............."};
// A push pin lying on its side, the needle to the left.
const TGlyphRows kPinUpGlyph = {
    "..............", "..............", "........K.....", "........KK....", "........KWKKK.",
    "........KWWWK.", "KKKKKKKKKWGGK.", "........KGGGK.", "........KGKKK.", "........KK....",
    "........K.....", "..............", ".............."};

std::unique_ptr<TBitmap> DrawGlyph(const TGlyphRows& rows)
{
    auto glyph = std::make_unique<TBitmap>(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < glyph->Height(); ++y)
        for (int x = 0; x < glyph->Width(); ++x) {
            TColor color = clSilver;
            switch (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
            case 'K': color = clBlack; break;
            case 'W': color = clWhite; break;
            case 'G': color = clGray; break;
            case 'Y': color = clYellow; break;
            default: break;
            }
            glyph->Canvas().SetPixel(x, y, color);
        }
    return glyph;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s <folder> [preview.png]\n", argv[0]);
        return 2;
    }
    try {
        const std::string folder = argv[1];
        const auto shortcutsSmall = DrawStrip(kShortcutIcons, 16);
        const auto shortcutsLarge = DrawStrip(kShortcutIcons, 32);
        const auto foldersSmall = DrawStrip(kFolderIcons, 16);
        const auto foldersLarge = DrawStrip(kFolderIcons, 32);
        WriteStrip(*shortcutsSmall, folder + "/BITMAP1.bmp");
        WriteStrip(*shortcutsLarge, folder + "/BITMAP2.bmp");
        WriteStrip(*foldersSmall, folder + "/SMALLIMAGES.bmp");
        WriteStrip(*foldersLarge, folder + "/LARGEIMAGES.bmp");
        WriteStrip(*DrawGlyph(kCloseGlyph), folder + "/CLOSEBUTTON.bmp");
        WriteStrip(*DrawGlyph(kPinDownGlyph), folder + "/HOTBUTTONPINDOWN.bmp");
        WriteStrip(*DrawGlyph(kPinUpGlyph), folder + "/HOTBUTTONPINUP.bmp");
        if (argc == 3)
            WritePreview({shortcutsSmall.get(), shortcutsLarge.get(), foldersSmall.get(), foldersLarge.get()}, argv[2]);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.Message().c_str());
        return 1;
    }
    return 0;
}

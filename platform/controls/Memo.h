#pragma once

#include "platform/base/Strings.h"
#include "platform/controls/Edit.h"
#include "platform/controls/ScrollBar.h"
#include "platform/controls/WheelAccumulator.h"

// A multi-line edit. Lines and Text are two views of the same contents:
// Text holds the lines joined by CR LF, and changing either changes the
// other. With WordWrap, lines too long for the width continue on further
// rows, broken between words; Lines still holds the lines as typed.
// EM_GETLINECOUNT and EM_GETFIRSTVISIBLELINE count rows.
//
// The scroll bars are child TScrollBar controls along the right and bottom
// edges, kept in step with the view; they never take the focus.
class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* owner);
    ~TCustomMemo() override;

    TStrings& Lines() { return FLines; }
    void SetLines(const TStrings& value) { FLines.Assign(&value); }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle value);

    // The bars themselves, null while not shown (for tests and for
    // controls that follow the memo's scrolling).
    TScrollBar* VertScrollBar() const { return FVertBar; }
    TScrollBar* HorzScrollBar() const { return FHorzBar; }

    void Dispatch(TMessage& message) override;

protected:
    void BuildRows(std::vector<TRow>& rows, int width) override;
    TRect EditRect() override;
    std::string PreparePaste(std::string text) override { return text; }
    void TextChanged() override;
    void ViewChanged() override;
    void CreateParams(TCreateParams& params) override;
    void CreateWnd() override;
    void Paint() override;
    void Resize() override;
    bool WantsKey(std::uint16_t key) override;

private:
    void WrapLine(std::vector<TRow>& rows, std::size_t start, std::size_t end, int width);
    void LinesChanged();
    void PlaceScrollBars();
    void UpdateScrollBars();
    void WMMouseWheel(TMessage& message);

    TStrings FLines;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = ssNone;
    TScrollBar* FVertBar = nullptr;
    TScrollBar* FHorzBar = nullptr;
    bool FSyncingLines = false;  // Lines and Text are being brought in step
    TWheelAccumulator FWheel;
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

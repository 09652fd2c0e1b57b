#pragma once

#include "platform/controls/GraphicControl.h"

// A text on its parent: one or more lines (or wrapped at words), sized to
// its text when AutoSize, with "&x" shown as an underlined x unless
// ShowAccelChar is off.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool value);

    void Dispatch(TMessage& message) override;
    void Loaded() override;

protected:
    void Paint() override;

private:
    unsigned TextFlags() const;
    void AdjustBounds();

    bool FAutoSize = true;
    bool FWordWrap = false;
    TAlignment FAlignment = taLeftJustify;
    bool FTransparent = false;
    bool FShowAccelChar = true;
};

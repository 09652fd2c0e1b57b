#pragma once

#include "platform/base/Object.h"
#include "platform/controls/Control.h"
#include "platform/core/Cursor.h"

#include <map>
#include <memory>
#include <vector>

class TCustomForm;

// The screen: its size, the cursor registry that maps cursor ids to
// pictures, and the forms of the program.
class TScreen : public TObject {
public:
    TScreen();
    ~TScreen() override;

    int Width() const;
    int Height() const;

    // The picture of a cursor id; an unknown id gives the arrow.
    HCURSOR Cursors(TCursor id) const;
    // Stores a picture under `id`, replacing what was there. The screen owns
    // the picture from then on.
    void SetCursors(TCursor id, std::unique_ptr<TCursorImage> picture);
    void SetCursors(TCursor id, HCURSOR cursor);

    // A cursor shown everywhere instead of the controls' own (crDefault: none).
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor value);

    int FormCount() const { return static_cast<int>(FForms.size()); }
    TCustomForm* Forms(int index) const { return FForms.at(static_cast<std::size_t>(index)); }
    TCustomForm* ActiveForm() const;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* form);
    void RemoveForm(TCustomForm* form);

    std::map<TCursor, HCURSOR> FCursors;
    std::vector<std::unique_ptr<TCursorImage>> FOwnedPictures;
    std::vector<TCustomForm*> FForms;
    TCursor FCursor = crDefault;
};

// The one screen of the program.
TScreen& Screen();

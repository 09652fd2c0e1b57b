#pragma once

#include "platform/controls/InplaceEditor.h"

class TCustomZvGroupBar;

// The editor a group bar lays over a group's button to rename the group.
// Enter and Escape act on their characters; losing the focus in any other
// way (a click elsewhere, the bar hiding it) commits.
class TZvOutBarGroupEdit : public TInplaceEditor {
public:
    // `bar` owns the editor and is its parent.
    explicit TZvOutBarGroupEdit(TCustomZvGroupBar* bar);

    int EditedIndex() const { return FEditedIndex; }
    void SetEditedIndex(int value) { FEditedIndex = value; }
    bool EditFinished() const { return FEditFinished; }

    void StartEdit();
    // Hides the editor from outside. Losing the focus commits the edit; an
    // editor that never got the focus commits here.
    void EndEdit();
    // Gives the edited group the text, unless the edit has ended already.
    void CommitCaption();

    void Dispatch(TMessage& message) override;

protected:
    void CreateParams(TCreateParams& params) override;
    void EndByKey(bool commit) override;
    void FocusLost() override;

private:
    TCustomZvGroupBar& Bar() const;

    int FEditedIndex = 0;
    bool FEditFinished = false;
};

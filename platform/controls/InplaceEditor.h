#pragma once

#include "platform/controls/Edit.h"

// An edit box laid over part of another control to change one text there:
// a tree node's, a list item's, a group's caption. One key contract for
// all: Enter commits and Escape cancels, and neither reaches the form (its
// default and cancel buttons). Each owner says what ending the edit and
// losing the focus mean for it, and whether the keys act when they go down
// or on the character they type (an editor that hides on the key-down
// leaves the character to whatever takes the focus next).
class TInplaceEditor : public TCustomEdit {
public:
    enum class TEndKeyStage { KeyDown, Character };

    TInplaceEditor(TComponent* owner, TEndKeyStage stage);

    void Dispatch(TMessage& message) override;

protected:
    // Enter (commit) or Escape (cancel) ended the edit.
    virtual void EndByKey(bool commit) = 0;
    // The editor has handled losing the focus.
    virtual void FocusLost() = 0;

    bool WantsKey(std::uint16_t key) override;
    void KeyDown(std::uint16_t& key, TShiftState shift) override;
    void KeyPress(char32_t& key) override;

private:
    TEndKeyStage FStage;
};

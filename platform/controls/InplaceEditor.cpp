/*
 * Sends Enter and Escape to EndByKey either when the key goes down or when its character arrives,
 * as chosen at construction. WantsKey claims both keys so they stay with the editor. FocusLost
 * runs after the edit has handled every focus loss.
 */
#include "platform/controls/InplaceEditor.h"

#include "platform/core/Keys.h"

TInplaceEditor::TInplaceEditor(TComponent* owner, TEndKeyStage stage) : TCustomEdit(owner), FStage(stage) {}

void TInplaceEditor::Dispatch(TMessage& message)
{
    TCustomEdit::Dispatch(message);
    if (message.Msg == WM_KILLFOCUS) FocusLost();
}

bool TInplaceEditor::WantsKey(std::uint16_t key)
{
    return key == VK_RETURN || key == VK_ESCAPE || TCustomEdit::WantsKey(key);
}

void TInplaceEditor::KeyDown(std::uint16_t& key, TShiftState shift)
{
    if (FStage == TEndKeyStage::KeyDown && (key == VK_RETURN || key == VK_ESCAPE)) {
        const bool commit = key == VK_RETURN;
        // Zeroing the key keeps it from the edit's own key handling.
        key = 0;
        EndByKey(commit);
        return;
    }
    TCustomEdit::KeyDown(key, shift);
}

void TInplaceEditor::KeyPress(char32_t& key)
{
    if (FStage == TEndKeyStage::Character && (key == U'\r' || key == U'\x1b')) {
        const bool commit = key == U'\r';
        key = 0;
        EndByKey(commit);
    }
    // The edit's own handling runs for every character, an emptied one too.
    TCustomEdit::KeyPress(key);
}

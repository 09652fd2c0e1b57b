#include "pack/outbar/OutBarGroupEdit.h"

#include "pack/outbar/GroupBar.h"

#include <optional>

TZvOutBarGroupEdit::TZvOutBarGroupEdit(TCustomZvGroupBar* bar) : TInplaceEditor(bar, TEndKeyStage::Character)
{
    SetVisible(false);
    SetBorderStyle(bsNone);
    FControlStyle.Include(csNoDesignVisible);
    SetParent(bar);
}

TCustomZvGroupBar& TZvOutBarGroupEdit::Bar() const
{
    return static_cast<TCustomZvGroupBar&>(*Owner());
}

void TZvOutBarGroupEdit::StartEdit()
{
    SetVisible(true);
    FEditFinished = false;
    // A bar on no form, or on a hidden one, cannot give the focus; the edit
    // then ends through EndEdit, which commits it.
    if (CanFocus()) SetFocus();
}

void TZvOutBarGroupEdit::EndEdit()
{
    const bool focused = Focused();
    SetVisible(false);
    if (!focused) CommitCaption();
}

void TZvOutBarGroupEdit::CommitCaption()
{
    TCustomZvGroupBar& bar = Bar();
    // A bar on its way out takes no caption and runs none of its handlers.
    if (bar.IsBeingDestroyed()) return;
    if (FEditedIndex >= 0 && FEditedIndex < bar.GroupCount() && !FEditFinished)
        bar.Groups(FEditedIndex)->SetCaption(Text());
}

void TZvOutBarGroupEdit::CreateParams(TCreateParams& params)
{
    TInplaceEditor::CreateParams(params);
    // A plain line frame rather than a sunken edit frame.
    params.Style |= WS_BORDER;
}

void TZvOutBarGroupEdit::EndByKey(bool commit)
{
    if (commit) CommitCaption();
    FEditFinished = true;
    SetVisible(false);
}

void TZvOutBarGroupEdit::FocusLost()
{
    CommitCaption();
    SetVisible(false);
}

void TZvOutBarGroupEdit::Dispatch(TMessage& message)
{
    // Ending an edit fires the bar's caption events, whose handlers may free
    // the bar: it goes once the editor has handled the message.
    std::optional<TDispatchGuard> barGuard;
    if (Owner()) barGuard.emplace(Owner());
    TInplaceEditor::Dispatch(message);
}

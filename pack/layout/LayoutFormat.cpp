/*
 * Decides whether a splitter pane carries a user-set size and reads or writes it: width when
 * docked left or right, height otherwise.
 */
#include "pack/layout/LayoutFormat.h"

#include "pack/outpanel/SplitterPanel.h"

namespace LayoutFormat {

bool HasDockedSize(TCustomZvSplitterPanel* pane)
{
    const TAlign align = pane->Align();
    return pane->IsPane() && (align == alLeft || align == alRight || align == alTop || align == alBottom);
}

int DockedSize(TCustomZvSplitterPanel* pane)
{
    auto* container = dynamic_cast<TCustomZvSplitterPanel*>(pane->Parent());
    // A lone visible pane fills the container, so its size before the other pane hid is reported
    // instead.
    if (pane->Visible() && container && container->VisiblePaneCount() == 1) return pane->SizeBeforeOtherHid();
    const TAlign align = pane->Align();
    return align == alLeft || align == alRight ? pane->Width() : pane->Height();
}

void SetDockedSize(TCustomZvSplitterPanel* pane, int size)
{
    const TAlign align = pane->Align();
    if (align == alLeft || align == alRight)
        pane->SetWidth(size);
    else
        pane->SetHeight(size);
}

}  // namespace LayoutFormat

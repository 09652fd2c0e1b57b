#include "pack/outbar/VertListView.h"

TZvVertListView* FindVertListView(TControl* control)
{
    auto* parent = dynamic_cast<TWinControl*>(control);
    if (!parent) return nullptr;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* list = dynamic_cast<TZvVertListView*>(parent->Controls(i))) return list;
    return nullptr;
}

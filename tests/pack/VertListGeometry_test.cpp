#include "tests/pack/VertListFixture.h"

#include "platform/base/Exception.h"

namespace {

using VertListGeometry = VertListFixture;

}  // namespace

TEST_F(VertListGeometry, Smoke)
{
    TZvVertListView* list = MakeList(8);
    list->SetHighlightSelection(false);
    for (int i = 0; i < 3; ++i) {
        const TRect b = ItemBounds(list->Items()[i]);
        const TRect ic = list->Items()[i]->DisplayRect(drIcon);
        const TRect l = list->Items()[i]->DisplayRect(drLabel);
        printf("%d: B %d %d %d %d  I %d %d %d %d  L %d %d %d %d  H %d\n", i, b.Left, b.Top, b.Right, b.Bottom, ic.Left,
               ic.Top, ic.Right, ic.Bottom, l.Left, l.Top, l.Right, l.Bottom, list->ItemHeight());
    }
    MoveTo(list, 50, 20);
    Settle();
    Screenshot(FForm, "vertlist-smoke");
    EXPECT_EQ(DifferenceFromFullRepaint(FForm), "");
}

// Destroying a window tree while its windows' procedures run: a procedure
// may try to make windows or destroy others, and the tree must still be
// freed whole, with nothing left pointing into it.

#include "platform/base/Exception.h"
#include "platform/core/Window.h"
#include "platform/core/WindowManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HWND MakeWindow(HWND parent, TWindowProc proc = [](TMessage&) {})
{
    return CreateWindowEx(0, 0, "", parent ? WS_CHILD | WS_VISIBLE : WS_POPUP, {0, 0, 50, 50}, parent,
                          std::move(proc));
}

TEST(WindowDestruction, NoWindowIsMadeInsideATreeBeingFreed)
{
    HWND top = MakeWindow(nullptr);
    HWND parent = MakeWindow(top);
    std::vector<std::string> refusals;
    // Each window of the tree tries to make a child when it hears of its
    // end, as a control completing a user's action there would.
    const auto procedure = [&](HWND self) {
        return [&, self](TMessage& message) {
            if (message.Msg != WM_DESTROY && message.Msg != WM_NCDESTROY) return;
            try {
                MakeWindow(self);
            } catch (const Exception& error) {
                refusals.push_back(error.Message());
            }
        };
    };
    HWND child = MakeWindow(parent);
    SetWindowProc(child, procedure(child));
    SetWindowProc(parent, procedure(parent));
    const std::size_t before = TWindowManager::Instance().TopLevels().size();

    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    ASSERT_EQ(refusals.size(), 4u);
    EXPECT_EQ(refusals[0], "Cannot create a window inside a window that is being destroyed");
    EXPECT_EQ(TWindowManager::Instance().TopLevels().size(), before - 1);
}

TEST(WindowDestruction, WindowsThatDestroyEachOtherDuringTheFreeingAreFreedOnce)
{
    HWND top = MakeWindow(nullptr);
    // Like an editor that ends its edit and goes when its neighbour goes,
    // whichever of the two is freed first.
    HWND windows[2] = {MakeWindow(top), MakeWindow(top)};
    int destroyed[2] = {0, 0};
    for (int i : {0, 1})
        SetWindowProc(windows[i], [&, i](TMessage& message) {
            if (message.Msg != WM_NCDESTROY) return;
            ++destroyed[i];
            DestroyWindow(windows[1 - i]);
        });
    DestroyWindow(top);
    EXPECT_FALSE(IsWindow(windows[0]));
    EXPECT_FALSE(IsWindow(windows[1]));
    EXPECT_EQ(destroyed[0], 1);
    EXPECT_EQ(destroyed[1], 1);
}

TEST(WindowDestruction, ATreeWhoseDestroyHandlerFailsStillGoes)
{
    HWND top = MakeWindow(nullptr);
    HWND parent = MakeWindow(top);
    HWND child = MakeWindow(parent, [](TMessage& message) {
        if (message.Msg == WM_DESTROY) throw Exception("The window cannot say goodbye");
    });
    EXPECT_THROW(DestroyWindow(parent), Exception);
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(IsWindow(parent));
    // Nothing of the tree is left behind, and its old parent takes new children.
    EXPECT_TRUE(top->Children().empty());
    HWND again = MakeWindow(top);
    EXPECT_TRUE(IsWindow(again));
    DestroyWindow(top);
}

}  // namespace

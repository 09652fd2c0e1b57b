#include "platform/base/Component.h"
#include "platform/base/Exception.h"

#include <gtest/gtest.h>

namespace {

class TWidget : public TComponent {
public:
    using TComponent::TComponent;
};

// A root keeps its components in fields by name (ignoring case, as names
// do): a field follows renames and goes null with its component, and a
// component of another class is refused before it is renamed.
TEST(ComponentFields, FollowNamesAndLeaveWithTheComponent)
{
    TComponent root(nullptr);
    TWidget* widget = nullptr;
    TWidget* gadget = nullptr;
    root.DeclareField("Widget", widget);
    root.DeclareField("Gadget", gadget);

    auto* w = new TWidget(&root);
    EXPECT_EQ(widget, nullptr);
    w->SetName("widget");
    EXPECT_EQ(widget, w);
    w->SetName("Other");
    EXPECT_EQ(widget, nullptr);
    w->SetName("Widget");
    EXPECT_EQ(widget, w);

    auto* plain = new TComponent(&root);
    EXPECT_THROW(plain->SetName("Gadget"), Exception);
    EXPECT_EQ(plain->Name(), "");
    EXPECT_EQ(gadget, nullptr);

    w->Free();
    EXPECT_EQ(widget, nullptr);
    // A named component moving to another owner leaves the field.
    auto* g = new TWidget(&root);
    g->SetName("Gadget");
    EXPECT_EQ(gadget, g);
    TComponent elsewhere(nullptr);
    elsewhere.InsertComponent(g);
    EXPECT_EQ(gadget, nullptr);
}

}  // namespace

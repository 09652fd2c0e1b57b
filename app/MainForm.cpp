#include "app/MainForm.h"

#include "platform/base/Exception.h"
#include "platform/base/Resources.h"
#include "platform/core/ClassInfo.h"
#include "platform/core/FormReader.h"

#include <typeinfo>

namespace {

const char* const kGroupBarInfo =
    "You can put any control inside the TZvGroupBar. And not only one control - you may put as many controls as you "
    "need in every group. For example, place a TTreeView control in the one group and TMemo in the other. "
    "Possibilities that are opened before you now are really unlimited! TZvGroupBar is a control for the real "
    "programmers!";

std::string DescriptionText(std::string_view name)
{
    const auto data = FindResource(TResourceType::Description, name);
    if (!data) throw Exception("The program's resources hold no form description " + std::string(name));
    return {reinterpret_cast<const char*>(data->data()), data->size()};
}

const TClassInfo& DescribeForm1()
{
    static const TClassInfo& info = DefineClass<TForm1, TForm>("TForm1").Info();
    return info;
}

}  // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner)
{
    DeclareMethod("FormCreate", TNotifyEvent([this](TObject* sender) { FormCreate(sender); }));
    DescribeForm1();
    ReadComponentDescription(this, DescriptionText("TFORM1"), {FindClassInfo(typeid(TZvGroupBar))});
    ZvGroupBar2 = Field<TZvGroupBar>("ZvGroupBar2");
    ZvOutBarGroup5 = Field<TZvOutBarGroup>("ZvOutBarGroup5");
    ZvOutBarGroup8 = Field<TZvOutBarGroup>("ZvOutBarGroup8");
    ZvOutBarGroup6 = Field<TZvOutBarGroup>("ZvOutBarGroup6");
    Label6 = Field<TLabel>("Label6");
    ZvGroupBar1 = Field<TZvGroupBar>("ZvGroupBar1");
    ZvOutBarGroup2 = Field<TZvOutBarGroup>("ZvOutBarGroup2");
    TreeView1 = Field<TTreeView>("TreeView1");
    ZvOutBarGroup4 = Field<TZvOutBarGroup>("ZvOutBarGroup4");
    Memo1 = Field<TMemo>("Memo1");
    PopupMenu1 = Field<TPopupMenu>("PopupMenu1");
    SmallImageList = Field<TImageList>("SmallImageList");
    LargeImageList = Field<TImageList>("LargeImageList");
    OpenDialog1 = Field<TOpenDialog>("OpenDialog1");
    SmallImages = Field<TImageList>("SmallImages");
    LargeImages = Field<TImageList>("LargeImages");
}

template <typename T>
T* TForm1::Field(const std::string& name)
{
    auto* component = dynamic_cast<T*>(FindComponent(name));
    if (!component) throw Exception("The main form's description has no " + name + " of the expected class");
    return component;
}

void TForm1::FormCreate(TObject*)
{
    LargeImageList->ResourceLoad(TResourceType::Bitmap, "BITMAP2", clFuchsia);
    SmallImageList->ResourceLoad(TResourceType::Bitmap, "BITMAP1", clFuchsia);
    TreeView1->FullExpand();
    ZvGroupBar1->SetActiveGroupIndex(0);
    Memo1->SetText(kGroupBarInfo);
    ZvGroupBar2->SetActiveGroupIndex(0);
    LargeImages->ResourceLoad(TResourceType::Bitmap, "LARGEIMAGES", clFuchsia);
    SmallImages->ResourceLoad(TResourceType::Bitmap, "SMALLIMAGES", clFuchsia);
}

#pragma once

#include "pack/outbar/GroupBar.h"
#include "platform/app/OpenDialog.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/Memo.h"
#include "platform/controls/Menus.h"
#include "platform/controls/TreeView.h"
#include "platform/graphics/ImageList.h"

#include <string>

// The program's one window, read from the description "TFORM1": a group bar
// whose pages are "Outbar", "Outbar Controls" and "GroupBar".
class TForm1 : public TForm {
public:
    explicit TForm1(TComponent* owner);

    // The components of the description the program works with.
    TZvGroupBar* ZvGroupBar2;
    TZvOutBarGroup* ZvOutBarGroup5;
    TZvOutBarGroup* ZvOutBarGroup8;
    TZvOutBarGroup* ZvOutBarGroup6;
    TLabel* Label6;
    TZvGroupBar* ZvGroupBar1;
    TZvOutBarGroup* ZvOutBarGroup2;
    TTreeView* TreeView1;
    TZvOutBarGroup* ZvOutBarGroup4;
    TMemo* Memo1;
    TPopupMenu* PopupMenu1;
    TImageList* SmallImageList;
    TImageList* LargeImageList;
    TOpenDialog* OpenDialog1;
    TImageList* SmallImages;
    TImageList* LargeImages;

private:
    template <typename T>
    T* Field(const std::string& name);
    void FormCreate(TObject* sender);
};

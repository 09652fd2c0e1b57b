// A window made in code from the installed pack: an out bar with two groups
// of shortcuts beside a header panel. On a display it runs until closed;
// with --headless, or where there is no display, it renders the window once
// to a PNG file (outbar-form.png, or the path after --output) and exits.

#include "pack/outbar/OutBar.h"
#include "pack/outbar/OutBarGroup.h"
#include "pack/outbar/OutBarUnit.h"
#include "pack/outbar/VertListView.h"
#include "pack/outpanel/HeaderPanel.h"
#include "pack/outpanel/OutPanelUnit.h"
#include "platform/app/Application.h"
#include "platform/backend/HeadlessBackend.h"
#include "platform/backend/SdlBackend.h"
#include "platform/base/Exception.h"
#include "platform/base/Stream.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/graphics/ImageList.h"
#include "platform/graphics/PngWriter.h"
#include "resources/EmbeddedResources.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <string_view>

namespace {

class TExampleForm : public TForm {
public:
    explicit TExampleForm(TComponent* owner) : TForm(owner)
    {
        SetCaption("Zarvo example");
        SetClientWidth(480);
        SetClientHeight(320);

        // The icon strip is one of the embedded resources.
        auto* images = new TImageList(this);
        images->SetSize(32, 32);
        images->ResourceLoad(TResourceType::Bitmap, "LARGEIMAGES", clFuchsia);

        auto* bar = new TZvOutBar(this);
        bar->SetParent(this);
        bar->SetAlign(alLeft);
        bar->SetWidth(140);
        bar->SetLargeImages(images);
        AddGroup(bar, "Shortcuts", {"Today", "Mail", "Calendar"}, 0);
        AddGroup(bar, "My Folders", {"Contacts", "Tasks"}, 3);
        bar->SetActiveGroupIndex(0);

        auto* panel = new TZvHeaderPanel(this);
        panel->SetParent(this);
        panel->SetAlign(alClient);
        panel->SetCaption("Folder List");
        auto* text = new TLabel(this);
        text->SetParent(panel);
        text->SetBounds(12, 40, 300, 20);
        text->SetCaption("A header panel beside an out bar.");
    }

private:
    static void AddGroup(TZvOutBar* bar, const std::string& caption, std::initializer_list<const char*> items,
                         int firstImage)
    {
        TZvOutBarGroup* group = bar->CreateGroup();
        group->SetCaption(caption);
        TZvVertListView* list = FindVertListView(group);
        int image = firstImage;
        for (const char* name : items) {
            TListItem* item = list->Items().Add();
            item->SetCaption(name);
            item->SetImageIndex(image++);
        }
    }
};

// The resources and the pack's units start before any window exists and
// stop after the loop, before the application destroys the form.
struct TPackUnits {
    TPackUnits()
    {
        RegisterEmbeddedResources();
        InitializeOutBarUnit();
        InitializeOutPanelUnit();
    }
    ~TPackUnits() { FinalizeOutPanelUnit(); }
};

template <typename Work>
void RunWith(TBackend& display, Work work)
{
    SetBackend(&display);
    {
        TApplication application;
        TPackUnits units;
        application.Initialize();
        TExampleForm* form = nullptr;
        application.CreateForm(form);
        work(application, *form);
    }
    SetBackend(nullptr);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        bool headless = false;
        std::string output = "outbar-form.png";
        for (int i = 1; i < argc; ++i) {
            const std::string_view arg = argv[i];
            if (arg == "--headless")
                headless = true;
            else if (arg == "--output" && i + 1 < argc)
                output = argv[++i];
            else
                throw Exception("Unknown option '" + std::string(arg) + "'. Options: --headless, --output FILE");
        }
        if (!headless && TSdlBackend::DisplayAvailable()) {
            TSdlBackend display;
            RunWith(display, [](TApplication& application, TExampleForm&) { application.Run(); });
            return 0;
        }
        THeadlessBackend display;
        RunWith(display, [&](TApplication& application, TExampleForm& form) {
            form.Show();
            application.ProcessMessages();
            TFileStream stream(output, TFileMode::fmCreate);
            WritePng(*form.Handle()->Surface(), stream);
            std::printf("Rendered %s\n", output.c_str());
        });
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "outbar-form: %s\n", e.what());
        return 1;
    }
}

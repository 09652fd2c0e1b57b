// Saved layouts from outside (the user's file, perhaps damaged or written by
// another version): any text must be applied or rejected with an
// Exception. Whatever was applied must save a layout that restores without
// a complaint and saves the same again.

#include "fuzz/FormFuzzing.h"
#include "pack/layout/PackLayout.h"
#include "platform/base/Exception.h"
#include "platform/controls/Form.h"
#include "platform/core/FormReader.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

// Every kind of control a layout names: a group bar with pages, an out bar
// with two lists, a split container with a docked and a filling pane, and
// a header panel linked to an out header.
const char* const kForm = R"(object Form1: TForm
  Width = 400
  Height = 300
  object Pages: TZvGroupBar
    Align = alLeft
    Width = 120
    object Page1: TZvOutBarGroup
      Caption = 'First'
    end
    object Page2: TZvOutBarGroup
      Caption = 'Second'
    end
  end
  object Bar: TZvOutBar
    Align = alLeft
    Width = 100
    object Group1: TZvOutBarGroup
      Caption = 'Mail'
      object List1: TZvOutBarVertListView
        Align = alClient
      end
    end
    object Group2: TZvOutBarGroup
      Caption = 'Other'
      object List2: TZvOutBarVertListView
        Align = alClient
      end
    end
  end
  object Split: TZvSplitterPanel
    Align = alClient
    object Docked: TZvSplitterPanel
      Align = alLeft
      Width = 80
      object Folders: TZvHeaderPanel
        Align = alClient
        Caption = 'Folders'
      end
    end
    object Fill: TZvSplitterPanel
      Align = alClient
      object Header: TZvOutHeader
        Align = alTop
        Height = 30
        HeaderPanel = Folders
      end
    end
  end
end
)";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<const TClassInfo*>& fieldClasses = PrepareFormFuzzing();

    auto form = std::make_unique<TForm>(nullptr);
    ReadComponentDescription(form.get(), kForm, fieldClasses);
    try {
        RestoreLayout(form.get(), std::string(reinterpret_cast<const char*>(data), size));
    } catch (const Exception&) {
        return 0;
    }
    const std::string saved = SaveLayout(form.get());
    std::vector<std::string> skipped;
    try {
        skipped = RestoreLayout(form.get(), saved);
    } catch (const Exception& e) {
        std::fprintf(stderr, "A saved layout did not restore: %s\n%s", e.Message().c_str(), saved.c_str());
        std::abort();
    }
    if (!skipped.empty()) {
        std::fprintf(stderr, "Restoring a saved layout left out: %s\n%s", skipped.front().c_str(), saved.c_str());
        std::abort();
    }
    if (const std::string again = SaveLayout(form.get()); again != saved) {
        std::fprintf(stderr, "A restored layout saved differently:\n%s\n----\n%s", saved.c_str(), again.c_str());
        std::abort();
    }
    return 0;
}

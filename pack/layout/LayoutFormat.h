#pragma once

#include <string>

class TCustomZvSplitterPanel;

// What the saved layout's writer and reader agree on.
namespace LayoutFormat {

// The class of the text's outer object marks a saved layout; the format
// number changes whenever an older reader would misread a newer text.
inline const std::string kKind = "TZvPackLayout";
constexpr int kVersion = 1;

// A pane whose size the user sets: docked to a side of its container.
bool HasDockedSize(TCustomZvSplitterPanel* pane);
// The docked pane's size across its side: its width beside, its height
// above or below. While the other pane is hidden the docked one fills the
// container; its size is then the one it takes when the other shows again.
int DockedSize(TCustomZvSplitterPanel* pane);
void SetDockedSize(TCustomZvSplitterPanel* pane, int size);

}  // namespace LayoutFormat

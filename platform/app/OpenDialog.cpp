/*
 * Implements the open-file dialog. ParseFileFilter turns the "description|patterns" string into
 * entries, and MatchesFilePattern tests names against the chosen entry's patterns. Execute picks a
 * start folder and runs a TFileDialogForm modally. The form keeps the current folder, the entries
 * listed for it and the filter index, and relists whenever the folder or filter changes. A
 * double-click, the Open button or a typed name either enters a folder or accepts a file;
 * accepting ends the modal loop with mrOk, after which Execute copies the path and filter index
 * back.
 */
#include "platform/app/OpenDialog.h"

#include "platform/app/MessageBox.h"
#include "platform/base/Exception.h"
#include "platform/controls/Button.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Form.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListBox.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace fs = std::filesystem;

namespace {

// Only ASCII letters are folded. Bytes of multi-byte UTF-8 characters pass through unchanged, so
// they still compare byte for byte.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), FoldAscii);
    return text;
}

// Strips spaces and tabs at both ends; a string made only of blanks becomes empty.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Empty parts are kept: "a||b" gives "a", "", "b", and an empty string gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// UTF-8 continuation bytes have the form 10xxxxxx and never start a character.
bool IsContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The folder as the dialog shows it: absolute, without "." and ".." parts
// or a trailing separator.
fs::path NormalFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::path result = fs::absolute(folder, ec).lexically_normal();
    // If the absolute form cannot be obtained, the path as given is only normalized.
    if (ec) result = folder.lexically_normal();
    // lexically_normal keeps a trailing separator as an empty filename ("/a/b/" stays "/a/b/").
    // Taking the parent turns it into "/a/b", while the root "/" is left as it is.
    if (!result.has_filename() && result != result.root_path()) result = result.parent_path();
    return result;
}

struct TEntry {
    std::string Name;
    bool Folder = false;
};

constexpr int kClientWidth = 424;
constexpr int kClientHeight = 292;
constexpr int kMargin = 8;
constexpr int kFieldLeft = 88;
// The buttons' column is 75 pixels wide and 8 from the right edge, so x = 424 - 8 - 75 = 341.
constexpr int kButtonLeft = kClientWidth - kMargin - 75;

// The dialog's window: the folder shown, its entries, the name field and
// the filters.
class TFileDialogForm : public TForm {
public:
    TFileDialogForm(std::vector<TFileFilter> filters, int filterIndex, const fs::path& folder,
                    const std::string& fileName, const std::string& title, TOpenOptions options)
        : TForm(nullptr), FFilters(std::move(filters)), FFilterIndex(filterIndex), FOptions(options)
    {
        SetBorderStyle(bsDialog);
        SetPosition(poScreenCenter);
        SetCaption(title);
        Font().SetName("Tahoma");
        Font().SetHeight(-11);
        SetClientWidth(kClientWidth);
        SetClientHeight(kClientHeight);

        AddLabel("Look &in:", kMargin, 11);
        FFolderLabel = AddLabel("", 64, 11);
        FFolderLabel->SetName("FolderLabel");
        FFolderLabel->SetAutoSize(false);
        FFolderLabel->SetShowAccelChar(false);
        FFolderLabel->SetBounds(64, 11, kClientWidth - 64 - kMargin, 16);

        FList = new TListBox(this);
        FList->SetName("FileList");
        FList->SetParent(this);
        FList->SetBounds(kMargin, 30, kClientWidth - 2 * kMargin, 182);
        FList->OnClick = [this](TObject*) { EntrySelected(); };
        // A double-click acts on the entry under the selection: it enters a folder or accepts a
        // file.
        FList->OnDblClick = [this](TObject*) { Activate(FList->ItemIndex()); };

        AddLabel("File &name:", kMargin, 226);
        FNameEdit = new TEdit(this);
        FNameEdit->SetName("FileNameEdit");
        FNameEdit->SetParent(this);
        FNameEdit->SetBounds(kFieldLeft, 222, kButtonLeft - kFieldLeft - 10, 21);
        FNameEdit->SetText(fileName);

        AddLabel("Files of &type:", kMargin, 256);
        FFilterCombo = new TComboBox(this);
        FFilterCombo->SetName("FilterCombo");
        FFilterCombo->SetParent(this);
        FFilterCombo->SetStyle(csDropDownList);
        FFilterCombo->SetBounds(kFieldLeft, 252, kButtonLeft - kFieldLeft - 10, 0);
        for (const TFileFilter& filter : FFilters) FFilterCombo->Items().Add(filter.Description);
        // The combo counts from 0 and the filter index counts from 1. Execute passes an index that
        // is already in range.
        if (!FFilters.empty()) FFilterCombo->SetItemIndex(FFilterIndex - 1);
        FFilterCombo->SetEnabled(!FFilters.empty());
        FFilterCombo->OnChange = [this](TObject*) {
            // A new filter changes which files are listed, so the current folder is read again.
            FFilterIndex = FFilterCombo->ItemIndex() + 1;
            Fill();
        };

        // Open has no modal result of its own; OpenClicked decides whether the dialog ends.
        auto* open = AddButton("&Open", 221);
        open->SetName("OpenButton");
        open->SetDefault(true);
        open->OnClick = [this](TObject*) { OpenClicked(); };
        auto* cancel = AddButton("Cancel", 251);
        cancel->SetName("CancelButton");
        cancel->SetCancel(true);
        cancel->SetModalResult(mrCancel);

        SetActiveControl(FNameEdit);
        // This comes last, because Fill uses the list, the filters and the options set up above.
        EnterFolder(folder);
    }

    const std::string& ChosenPath() const { return FChosen; }
    int FilterIndex() const { return FFilterIndex; }

private:
    TLabel* AddLabel(const std::string& caption, int x, int y)
    {
        auto* label = new TLabel(this);
        label->SetParent(this);
        label->SetCaption(caption);
        label->SetLeft(x);
        label->SetTop(y);
        return label;
    }

    TButton* AddButton(const std::string& caption, int y)
    {
        auto* button = new TButton(this);
        button->SetParent(this);
        button->SetCaption(caption);
        button->SetBounds(kButtonLeft, y, 75, 23);
        return button;
    }

    void EnterFolder(const fs::path& folder)
    {
        FFolder = NormalFolder(folder);
        FFolderLabel->SetCaption(FFolder.string());
        Fill();
    }

    bool Listed(const std::string& name, bool folder) const
    {
        // Names starting with a dot are hidden unless ofShowHidden is set. Folders pass every
        // filter, and with no filters every file is listed.
        if (name.empty() || (name[0] == '.' && !FOptions.Contains(ofShowHidden))) return false;
        if (folder || FFilters.empty()) return true;
        // This relies on FFilterIndex naming an existing filter.
        const auto& patterns = FFilters[static_cast<std::size_t>(FFilterIndex - 1)].Patterns;
        return std::any_of(patterns.begin(), patterns.end(),
                           [&](const std::string& pattern) { return MatchesFilePattern(name, pattern); });
    }

    // Lists the folder: ".." first, then the sub-folders, then the files
    // the filter lets through, each group sorted ignoring case.
    void Fill()
    {
        std::vector<TEntry> folders, files;
        std::error_code ec;
        // Reading stops at the first error while opening or advancing. In that case the entries
        // read so far are not shown, because the list is left empty below.
        for (fs::directory_iterator it(FFolder, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            std::error_code typeError;
            // An entry whose type cannot be read counts as a file.
            const bool folder = it->is_directory(typeError);
            if (Listed(name, folder)) (folder ? folders : files).push_back({name, folder});
        }
        const auto byName = [](const TEntry& a, const TEntry& b) {
            const std::string la = Lower(a.Name), lb = Lower(b.Name);
            // Names that differ only in case are ordered byte for byte, so "A.txt" comes before
            // "a.txt".
            return la != lb ? la < lb : a.Name < b.Name;
        };
        std::sort(folders.begin(), folders.end(), byName);
        std::sort(files.begin(), files.end(), byName);

        FEntries.clear();
        if (!ec) {
            // ".." is offered everywhere except at the root, whose parent path is itself.
            if (FFolder.has_parent_path() && FFolder.parent_path() != FFolder) FEntries.push_back({"..", true});
            FEntries.insert(FEntries.end(), folders.begin(), folders.end());
            FEntries.insert(FEntries.end(), files.begin(), files.end());
        }
        std::vector<std::string> lines;
        for (const TEntry& entry : FEntries) lines.push_back(entry.Folder ? "[" + entry.Name + "]" : entry.Name);
        FList->Items().SetItems(std::move(lines));
        // The selection and scroll position are reset, so no index from the previous listing
        // points into the new entries.
        FList->SetItemIndex(-1);
        FList->SetTopIndex(0);
        // The warning comes after the list has been emptied, so no stale entries show behind the
        // message.
        if (ec) Warn("Cannot read the folder " + FFolder.string() + ":\n" + ec.message() + ".");
    }

    void EntrySelected()
    {
        const int index = FList->ItemIndex();
        // Selecting a file copies its name into the name field; selecting a folder leaves the
        // field alone.
        if (index >= 0 && !FEntries[static_cast<std::size_t>(index)].Folder)
            FNameEdit->SetText(FEntries[static_cast<std::size_t>(index)].Name);
    }

    void Activate(int index)
    {
        // -1 (no selection) or an index past the entries does nothing.
        if (index < 0 || index >= static_cast<int>(FEntries.size())) return;
        // The entry is copied, because EnterFolder refills FEntries and would otherwise leave a
        // dangling reference.
        const TEntry entry = FEntries[static_cast<std::size_t>(index)];
        if (entry.Name == "..")
            EnterFolder(FFolder.parent_path());
        else if (entry.Folder)
            EnterFolder(FFolder / entry.Name);
        else
            Accept(FFolder / entry.Name);
    }

    void OpenClicked()
    {
        const std::string name = Trim(FNameEdit->Text());
        // When the list has the focus or the field is blank, Open acts like a double-click on the
        // selected entry.
        if (FList->Focused() || name.empty())
            Activate(FList->ItemIndex());
        else
            ConfirmName(name);
    }

    // A typed name: a folder is entered, a file chosen.
    void ConfirmName(const std::string& name)
    {
        fs::path path(name);
        // A relative name is taken from the folder shown, so "sub/a.txt" typed in /home/u becomes
        // /home/u/sub/a.txt. An absolute name stands as typed.
        if (path.is_relative()) path = FFolder / path;
        std::error_code ec;
        if (fs::is_directory(path, ec)) {
            // The field is emptied so it no longer holds the folder's name once the dialog is
            // inside that folder.
            FNameEdit->SetText("");
            EnterFolder(path);
        } else if (!FOptions.Contains(ofFileMustExist) || fs::exists(path, ec)) {
            // Without ofFileMustExist, any name is accepted whether or not the file exists.
            Accept(path.lexically_normal());
        } else {
            Warn(path.filename().string() + "\nFile not found.\nCheck the file name and try again.");
        }
    }

    // A message over the dialog; the keyboard comes back to where it was.
    void Warn(const std::string& text)
    {
        // The message box takes the focus. The focus is given back only if the dialog is still
        // showing and that control can take it.
        TWinControl* focused = ActiveControl();
        MessageBox(text, Caption(), MB_OK | MB_ICONWARNING);
        if (Showing() && focused && focused->CanFocus()) focused->SetFocus();
    }

    void Accept(const fs::path& file)
    {
        FChosen = file.string();
        // Setting the modal result ends ShowModal with mrOk.
        SetModalResult(mrOk);
    }

    std::vector<TFileFilter> FFilters;
    int FFilterIndex;
    TOpenOptions FOptions;
    fs::path FFolder;
    std::vector<TEntry> FEntries;
    std::string FChosen;
    TLabel* FFolderLabel = nullptr;
    TListBox* FList = nullptr;
    TEdit* FNameEdit = nullptr;
    TComboBox* FFilterCombo = nullptr;
};

}  // namespace

std::vector<TFileFilter> ParseFileFilter(const std::string& filter)
{
    std::vector<TFileFilter> result;
    if (filter.empty()) return result;
    std::vector<std::string> parts = Split(filter, '|');
    // "Text|*.txt|" splits into three parts with an empty last part; that last part is dropped.
    if (parts.size() % 2 == 1 && Trim(parts.back()).empty()) parts.pop_back();  // a trailing "|"
    if (parts.size() % 2 == 1) throw Exception("The file filter \"" + filter + "\" has a description without patterns");
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        TFileFilter entry{parts[i], {}};
        // Patterns are split at ";" and trimmed, and empty ones are skipped, so "*.a; ;*.b" gives
        // two patterns.
        for (const std::string& pattern : Split(parts[i + 1], ';'))
            if (!Trim(pattern).empty()) entry.Patterns.push_back(Trim(pattern));
        if (entry.Patterns.empty())
            throw Exception("The file filter \"" + filter + "\" has no patterns for \"" + entry.Description + "\"");
        result.push_back(std::move(entry));
    }
    return result;
}

bool MatchesFilePattern(const std::string& name, const std::string& pattern)
{
    // Handled up front so that "*.*" also matches names without a dot, which the general matching
    // below would refuse.
    if (pattern == "*.*") return true;
    std::size_t n = 0, p = 0;
    // star records where the last "*" was seen in the pattern, and resume records the name
    // position that star currently swallows up to. Each backtrack lets the star take one more
    // character.
    std::size_t star = std::string::npos, resume = 0;
    // "?" takes one whole character, whatever its length in UTF-8.
    const auto skipCharacter = [&](std::size_t pos) {
        ++pos;
        while (pos < name.size() && IsContinuationByte(name[pos])) ++pos;
        return pos;
    };
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '?') {
            n = skipCharacter(n);
            ++p;
        } else if (p < pattern.size() && pattern[p] != '*' && FoldAscii(pattern[p]) == FoldAscii(name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            // Let the last star take one more character and try again.
            p = star + 1;
            // Trace of "ab.c" against "*.c": the star is at 0; "a" fails against ".", so n becomes
            // 1; "b" fails, so n becomes 2; then "." and "c" match, and the pattern ends: a match.
            n = resume = skipCharacter(resume);
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

TOpenDialog::TOpenDialog(TComponent* owner) : TComponent(owner) {}

void TOpenDialog::SetFilter(const std::string& value)
{
    // The value is parsed only so that a malformed filter raises before it replaces the old one.
    ParseFileFilter(value);
    FFilter = value;
}

bool TOpenDialog::Execute()
{
    std::vector<TFileFilter> filters = ParseFileFilter(FFilter);
    // An index outside 1..count falls back to 1, and so does every index when there are no
    // filters.
    const int filterIndex = FFilterIndex >= 1 && FFilterIndex <= static_cast<int>(filters.size()) ? FFilterIndex : 1;
    std::error_code ec;
    fs::path folder;
    const fs::path given(FFileName);
    // The start folder is InitialDir if it names a folder, otherwise the folder part of FileName,
    // otherwise the current folder.
    if (!FInitialDir.empty() && fs::is_directory(FInitialDir, ec))
        folder = FInitialDir;
    else if (given.has_parent_path() && fs::is_directory(given.parent_path(), ec))
        folder = given.parent_path();
    else
        folder = fs::current_path(ec);

    // Only the name part of FileName goes into the name field.
    auto form = std::make_unique<TFileDialogForm>(std::move(filters), filterIndex, folder, given.filename().string(),
                                                  FTitle.empty() ? "Open" : FTitle, FOptions);
    // Any result other than mrOk leaves FileName and FilterIndex as they were.
    if (form->ShowModal() != mrOk) return false;
    FFileName = form->ChosenPath();
    FFilterIndex = form->FilterIndex();
    return true;
}

#pragma once

#include "platform/base/Component.h"
#include "platform/base/Set.h"

#include <string>
#include <vector>

// ofFileMustExist: a name that is not an existing file is refused with a
// message; ofShowHidden: names starting with a dot are listed too.
enum TOpenOption { ofFileMustExist, ofShowHidden };
using TOpenOptions = TSet<TOpenOption>;

// One choice of the "Files of type" list: what the user reads and the
// patterns of the names it shows.
struct TFileFilter {
    std::string Description;
    std::vector<std::string> Patterns;
};

// Splits a filter such as "Bitmaps|*.bmp;*.dib|All files|*.*" into its
// descriptions and patterns. A description without patterns raises
// Exception; an empty filter has no entries.
std::vector<TFileFilter> ParseFileFilter(const std::string& filter);

// Whether a file name matches a pattern of "*" (any run of characters) and
// "?" (one character), ignoring the case of ASCII letters. "*.*" matches
// every name, also those without a dot.
bool MatchesFilePattern(const std::string& name, const std::string& pattern);

// The dialog in which the user picks a file to open: a folder's
// sub-folders and the files that match the chosen filter, a field for the
// name and a list of the filters.
class TOpenDialog : public TComponent {
public:
    explicit TOpenDialog(TComponent* owner);

    // Pairs of description and patterns, see ParseFileFilter; a malformed
    // filter raises Exception and leaves the old one.
    const std::string& Filter() const { return FFilter; }
    void SetFilter(const std::string& value);
    // The filter in use, counted from 1; out of range means the first.
    int FilterIndex() const { return FFilterIndex; }
    void SetFilterIndex(int value) { FFilterIndex = value; }
    // After Execute returned true, the full path of the file chosen. Set
    // before, its name fills the name field and its folder is where the
    // dialog starts when InitialDir does not say.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& value) { FFileName = value; }
    // The folder the dialog starts in; the current folder when empty or not
    // a folder.
    const std::string& InitialDir() const { return FInitialDir; }
    void SetInitialDir(const std::string& value) { FInitialDir = value; }
    // The window title; "Open" when empty.
    const std::string& Title() const { return FTitle; }
    void SetTitle(const std::string& value) { FTitle = value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }

    // Shows the dialog and waits for the user; true when a file was chosen
    // (FileName and FilterIndex then say which), false when cancelled.
    bool Execute();

private:
    std::string FFilter;
    int FFilterIndex = 1;
    std::string FFileName;
    std::string FInitialDir;
    std::string FTitle;
    TOpenOptions FOptions{ofFileMustExist};
};

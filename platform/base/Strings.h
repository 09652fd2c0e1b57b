#pragma once

#include "platform/base/Object.h"

#include <string>
#include <vector>

// An ordered list of strings, as the item lists of list and combo boxes and
// the lines of memos hold them. OnChange fires after every change (once per
// BeginUpdate/EndUpdate pair).
class TStrings : public TPersistent {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const std::string& operator[](int index) const;
    const std::string& Strings(int index) const { return (*this)[index]; }
    void SetStrings(int index, const std::string& value);
    const std::vector<std::string>& Items() const { return FItems; }

    int Add(const std::string& value);
    void Insert(int index, const std::string& value);
    void Delete(int index);
    void Clear();
    int IndexOf(const std::string& value) const;
    void Assign(const TPersistent* source) override;
    void SetItems(std::vector<std::string> items);

    // All lines joined with CR LF; setting it splits at CR LF, LF or CR.
    std::string Text() const;
    void SetText(const std::string& value);
    // The lines joined with `separator` (no trailing separator).
    std::string Join(const std::string& separator) const;

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    TNotifyEvent OnChange;

private:
    void Changed();
    void CheckIndex(int index, bool allowEnd) const;

    std::vector<std::string> FItems;
    int FUpdateCount = 0;
    bool FChangedWhileUpdating = false;
};

using TStringList = TStrings;

#pragma once

#include <string>

// The text clipboard of the program. It lives in memory unless a provider is
// installed: a display backend installs one that reaches the desktop's own
// clipboard, so copying in one program and pasting in another works.
class TClipboardProvider {
public:
    virtual ~TClipboardProvider() = default;
    virtual void SetText(const std::string& text) = 0;
    virtual std::string Text() = 0;
};

void SetClipboardText(const std::string& text);
std::string GetClipboardText();

// Installs `provider` (null returns to the in-memory clipboard) and returns
// the one it replaces. The caller keeps ownership and must uninstall a
// provider before destroying it.
TClipboardProvider* SetClipboardProvider(TClipboardProvider* provider);

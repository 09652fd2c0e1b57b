/*
 * Routes the clipboard functions to the installed provider, or to a process-wide in-memory store
 * while none is installed.
 */
#include "platform/core/Clipboard.h"

namespace {

class TMemoryClipboard : public TClipboardProvider {
public:
    void SetText(const std::string& text) override { FText = text; }
    std::string Text() override { return FText; }

private:
    std::string FText;
};

TMemoryClipboard& MemoryClipboard()
{
    static TMemoryClipboard clipboard;
    return clipboard;
}

TClipboardProvider* gProvider = nullptr;

TClipboardProvider& CurrentProvider()
{
    // Chosen afresh on every call, so text written to memory before a provider was installed
    // reappears once it is uninstalled.
    return gProvider ? *gProvider : MemoryClipboard();
}

}  // namespace

void SetClipboardText(const std::string& text)
{
    CurrentProvider().SetText(text);
}

std::string GetClipboardText()
{
    return CurrentProvider().Text();
}

TClipboardProvider* SetClipboardProvider(TClipboardProvider* provider)
{
    TClipboardProvider* previous = gProvider;
    gProvider = provider;
    return previous;
}

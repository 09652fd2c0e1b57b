#include "platform/app/FileShortcut.h"

#include "platform/base/Exception.h"
#include "platform/base/Utf8.h"

#include <filesystem>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Characters that do not show as themselves: controls (C0, DEL, C1), the
// line and paragraph separators, which would break the caption's one line,
// and the bidirectional marks, embeddings, overrides and isolates, with
// which a name like "photo<RLO>gpj.exe" shows as "photoexe.jpg" and hides
// what the file is.
bool Invisible(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::string Printable(std::string_view text)
{
    std::string printable;
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = NextCodePoint(text, pos);
        printable += Invisible(c) ? std::string(" ") : EncodeUtf8(c);
    }
    return printable;
}

// "/a/link/../f" reads "/a/f" once normalized, but where the link leads
// into another folder that is another file: the shorter form is kept only
// when it names the same file.
fs::path SameFileShortened(const fs::path& absolute)
{
    const fs::path normal = absolute.lexically_normal();
    std::error_code error;
    return fs::equivalent(normal, absolute, error) ? normal : absolute;
}

// The last component of the path, ignoring trailing slashes ("/data/" is
// "data"); the root is "/".
std::string NameOf(const std::string& path)
{
    const std::size_t end = path.find_last_not_of('/');
    if (end == std::string::npos) return "/";
    const std::size_t slash = path.find_last_of('/', end);
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(start, end + 1 - start);
}

}  // namespace

TFileShortcut FileShortcut(const std::string& path)
{
    if (path.empty()) throw Exception("A dropped file without a path cannot become a shortcut");
    std::error_code error;
    // A link that leads nowhere names nothing either: opening it would fail.
    const bool exists = fs::exists(fs::path(path), error);
    if (error) throw Exception("\"" + Printable(path) + "\" cannot be reached: " + error.message());
    if (!exists) throw Exception("\"" + Printable(path) + "\" does not exist (any more), so no shortcut was made for it");
    const fs::path absolute = fs::absolute(fs::path(path), error);
    if (error) throw Exception("The place of \"" + Printable(path) + "\" cannot be told: " + error.message());
    std::string command = SameFileShortened(absolute).string();
    // "/data/" and "/data" are the same folder; the shortcut opens the latter.
    while (command.size() > 1 && command.back() == '/') command.pop_back();
    return {command, Printable(NameOf(command)), FileKindOf(command)};
}

#include "platform/graphics/FontMatchCache.h"

#include "platform/base/AtomicFile.h"
#include "platform/base/Exception.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

namespace {

// The first line: the format and the environment that chose the
// configuration.
constexpr const char* kFormat = "zarvo-font-matches 1";

std::string KeyOf(const std::string& name, bool bold, bool italic)
{
    return name + (bold ? "\tbold" : "\tregular") + (italic ? "\titalic" : "\tupright");
}

// Text the line format can hold: no tabs or line breaks.
bool Plain(const std::string& text)
{
    return text.find_first_of("\t\r\n") == std::string::npos;
}

std::vector<std::string> Fields(std::string_view line)
{
    std::vector<std::string> fields;
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.emplace_back(line.substr(0, tab));
        if (tab == std::string_view::npos) return fields;
        line.remove_prefix(tab + 1);
    }
}

}  // namespace

TFontMatchCache::TFontMatchCache(std::filesystem::path file) : FFile(std::move(file)) {}

std::string TFontMatchCache::StateOf(const std::filesystem::path& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return "missing";
    return std::to_string(info.st_mtim.tv_sec) + "." + std::to_string(info.st_mtim.tv_nsec) + " " +
           std::to_string(static_cast<long long>(info.st_size));
}

std::string TFontMatchCache::Environment()
{
    std::string text;
    for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT"}) {
        const char* value = std::getenv(name);
        text += std::string("\t") + (value ? value : "");
    }
    return text;
}

bool TFontMatchCache::Load()
{
    FSources.clear();
    FEntries.clear();
    if (FFile.empty()) return false;
    std::ifstream in(FFile, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    const std::string text = read.str();

    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        lines.push_back(std::string_view(text).substr(start, end - start));
        start = end + 1;
    }
    if (lines.empty() || lines.front() != kFormat + Environment()) return false;

    std::vector<TSource> sources;
    std::vector<std::string_view> matches;
    for (auto line = lines.begin() + 1; line != lines.end(); ++line) {
        if (line->starts_with("match\t")) {
            matches.push_back(*line);
            continue;
        }
        const std::vector<std::string> fields = Fields(*line);
        if (fields.size() != 3 || fields[0] != "source") return false;
        // Stale as soon as one source is not as it was.
        if (StateOf(fields[1]) != fields[2]) return false;
        sources.push_back({fields[1], fields[2]});
    }
    if (sources.empty()) return false;
    // Files written before the limit hold far more answers, and each start
    // would pay for all of them: only the newest, last in the file, are
    // read.
    if (matches.size() > kMaxEntries) matches.erase(matches.begin(), matches.end() - kMaxEntries);
    std::vector<TEntry> entries;
    for (const std::string_view line : matches) {
        const std::vector<std::string> fields = Fields(line);
        if (fields.size() != 9) return false;
        try {
            TEntry entry;
            entry.Key = fields[1] + "\t" + fields[2] + "\t" + fields[3];
            entry.Match = {fields[4], std::stoi(fields[5]), std::stoi(fields[6]), std::stoi(fields[7]), fields[8]};
            entries.push_back(std::move(entry));
        } catch (const std::exception&) {
            return false;
        }
    }
    FSources = std::move(sources);
    FEntries = std::move(entries);
    return true;
}

std::optional<TFontMatch> TFontMatchCache::Find(const std::string& name, bool bold, bool italic)
{
    const std::string key = KeyOf(name, bold, italic);
    const auto found = std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Key == key; });
    if (found == FEntries.end()) return std::nullopt;
    // The answers in use stay; those not asked for longest go first.
    std::rotate(found, found + 1, FEntries.end());
    return FEntries.back().Match;
}

void TFontMatchCache::SetSources(const std::vector<std::filesystem::path>& paths)
{
    FSources.clear();
    for (const auto& path : paths)
        if (Plain(path.string())) FSources.push_back({path.string(), StateOf(path)});
}

void TFontMatchCache::Add(const std::string& name, bool bold, bool italic, const TFontMatch& match)
{
    if (!Plain(name) || !Plain(match.File) || !Plain(match.Family)) return;
    const std::string key = KeyOf(name, bold, italic);
    std::erase_if(FEntries, [&](const TEntry& e) { return e.Key == key; });
    FEntries.push_back({key, match});
    // Programs that take face names from their input (a description
    // editor, a fuzzer) would otherwise grow the file, and every start-up
    // that reads it, without end; the answers unused longest go first.
    if (FEntries.size() > kMaxEntries) FEntries.erase(FEntries.begin(), FEntries.end() - kMaxEntries);
}

void TFontMatchCache::Save() const
{
    if (FFile.empty() || FSources.empty()) return;
    std::ostringstream text;
    text << kFormat << Environment() << '\n';
    for (const auto& source : FSources) text << "source\t" << source.Path << '\t' << source.State << '\n';
    for (const auto& entry : FEntries)
        text << "match\t" << entry.Key << '\t' << entry.Match.File << '\t' << entry.Match.Index << '\t'
             << entry.Match.Weight << '\t' << entry.Match.Slant << '\t' << entry.Match.Family << '\n';
    std::error_code error;
    std::filesystem::create_directories(FFile.parent_path(), error);
    try {
        WriteFileAtomically(FFile.string(), text.str());
    } catch (const Exception&) {
        // The old file stays, and the answers are asked again next time.
    }
}

#include "platform/graphics/FontMatchCache.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
    std::ifstream in(FFile);
    std::string line;
    if (!in || !std::getline(in, line) || line != kFormat + Environment()) return false;
    std::vector<TSource> sources;
    std::vector<TEntry> entries;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::istringstream parts(line);
        for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
        if (fields.size() == 3 && fields[0] == "source") {
            // Stale as soon as one source is not as it was.
            if (StateOf(fields[1]) != fields[2]) return false;
            sources.push_back({fields[1], fields[2]});
        } else if (fields.size() == 9 && fields[0] == "match") {
            try {
                TEntry entry;
                entry.Key = fields[1] + "\t" + fields[2] + "\t" + fields[3];
                entry.Match = {fields[4], std::stoi(fields[5]), std::stoi(fields[6]), std::stoi(fields[7]), fields[8]};
                entries.push_back(std::move(entry));
            } catch (const std::exception&) {
                return false;
            }
        } else {
            return false;
        }
    }
    if (sources.empty()) return false;
    FSources = std::move(sources);
    FEntries = std::move(entries);
    return true;
}

std::optional<TFontMatch> TFontMatchCache::Find(const std::string& name, bool bold, bool italic) const
{
    const std::string key = KeyOf(name, bold, italic);
    const auto found = std::find_if(FEntries.begin(), FEntries.end(), [&](const TEntry& e) { return e.Key == key; });
    if (found == FEntries.end()) return std::nullopt;
    return found->Match;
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
    // that reads it, without end; the oldest answers go first.
    if (FEntries.size() > kMaxEntries) FEntries.erase(FEntries.begin(), FEntries.end() - kMaxEntries);
}

void TFontMatchCache::Save() const
{
    if (FFile.empty() || FSources.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(FFile.parent_path(), error);
    const std::filesystem::path temporary = FFile.string() + "." + std::to_string(getpid()) + ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << kFormat << Environment() << '\n';
        for (const auto& source : FSources) out << "source\t" << source.Path << '\t' << source.State << '\n';
        for (const auto& entry : FEntries)
            out << "match\t" << entry.Key << '\t' << entry.Match.File << '\t' << entry.Match.Index << '\t'
                << entry.Match.Weight << '\t' << entry.Match.Slant << '\t' << entry.Match.Family << '\n';
        out.flush();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return;
        }
    }
    std::filesystem::rename(temporary, FFile, error);
    if (error) std::filesystem::remove(temporary, error);
}

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the system font configuration answered for a face name and style.
struct TFontMatch {
    std::string File;
    int Index = 0;
    int Weight = 0;
    int Slant = 0;
    std::string Family;

    friend bool operator==(const TFontMatch&, const TFontMatch&) = default;
};

// The font configuration's answers kept in a file, so that a later start
// need not load the whole configuration (several milliseconds of every
// start-up) to ask the same questions again.
//
// The answers hold while everything the configuration was read from is as
// it was: each file and folder is recorded with its modification time and
// size (a folder's time changes when a font is added or removed), paths
// that did not exist are recorded as missing, and the environment variables
// that choose a configuration are part of the file. Any difference, a
// damaged file or one of another version makes the whole file stale; it is
// then written anew, atomically (AtomicFile.h), so a reader never sees half
// of it.
class TFontMatchCache {
public:
    // `file` empty: nothing is read or written.
    explicit TFontMatchCache(std::filesystem::path file);

    // Reads the file; false, keeping nothing, when it is missing, damaged or
    // stale.
    bool Load();
    // An answer found counts as the newest.
    std::optional<TFontMatch> Find(const std::string& name, bool bold, bool italic);

    // The files and folders the answers depend on; they are recorded as
    // they are now.
    void SetSources(const std::vector<std::filesystem::path>& paths);
    bool HasSources() const { return !FSources.empty(); }
    // Keeps an answer; names and files that the format cannot hold are
    // not kept. Beyond kMaxEntries answers the one found or added longest
    // ago is dropped; the file keeps them in that order, and Load reads
    // only the newest kMaxEntries of a file.
    static constexpr std::size_t kMaxEntries = 256;
    void Add(const std::string& name, bool bold, bool italic, const TFontMatch& match);
    // Writes the file; a failure leaves the old file and is otherwise
    // ignored, as the file is only a shortcut.
    void Save() const;

private:
    struct TSource {
        std::string Path;
        std::string State;  // "missing", or the time and size
    };
    struct TEntry {
        std::string Key;
        TFontMatch Match;
    };

    static std::string StateOf(const std::filesystem::path& path);
    static std::string Environment();

    std::filesystem::path FFile;
    std::vector<TSource> FSources;
    std::vector<TEntry> FEntries;
};

#pragma once

#include <cstdint>
#include <string>

// What a file is, as far as choosing a picture for it goes.
enum TFileKind : std::uint8_t { fkFolder, fkPicture, fkDocument, fkProgram, fkArchive, fkOther };
constexpr int kFileKindCount = fkOther + 1;

// The kind of the file at `path`: a folder is a folder; a known picture,
// document or archive extension (case ignored) names its kind; otherwise a
// regular file someone may execute, or one with a program's extension, is a
// program. A path that names nothing is judged by its extension alone.
TFileKind FileKindOf(const std::string& path);

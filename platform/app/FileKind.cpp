/*
 * Sorts a path into folder, picture, document, archive, program or other. A folder found by stat
 * wins first. Then the lower-case extension is looked up in a fixed table, and only after that
 * does the execute bit of a regular file count.
 */
#include "platform/app/FileKind.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <sys/stat.h>

namespace {

struct TExtensionKind {
    std::string_view Extension;
    TFileKind Kind;
};

// Searched linearly with exact matches on the lower-cased extension; "backup.tar.gz" yields "gz"
// and so fkArchive.
constexpr std::array kExtensions = {
    TExtensionKind{"png", fkPicture},   TExtensionKind{"jpg", fkPicture},   TExtensionKind{"jpeg", fkPicture},
    TExtensionKind{"gif", fkPicture},   TExtensionKind{"bmp", fkPicture},   TExtensionKind{"svg", fkPicture},
    TExtensionKind{"webp", fkPicture},  TExtensionKind{"tif", fkPicture},   TExtensionKind{"tiff", fkPicture},
    TExtensionKind{"ico", fkPicture},   TExtensionKind{"xpm", fkPicture},   TExtensionKind{"txt", fkDocument},
    TExtensionKind{"md", fkDocument},   TExtensionKind{"pdf", fkDocument},  TExtensionKind{"doc", fkDocument},
    TExtensionKind{"docx", fkDocument}, TExtensionKind{"odt", fkDocument},  TExtensionKind{"rtf", fkDocument},
    TExtensionKind{"csv", fkDocument},  TExtensionKind{"xls", fkDocument},  TExtensionKind{"xlsx", fkDocument},
    TExtensionKind{"ods", fkDocument},  TExtensionKind{"ppt", fkDocument},  TExtensionKind{"pptx", fkDocument},
    TExtensionKind{"odp", fkDocument},  TExtensionKind{"htm", fkDocument},  TExtensionKind{"html", fkDocument},
    TExtensionKind{"xml", fkDocument},  TExtensionKind{"json", fkDocument}, TExtensionKind{"log", fkDocument},
    TExtensionKind{"epub", fkDocument}, TExtensionKind{"zip", fkArchive},   TExtensionKind{"tar", fkArchive},
    TExtensionKind{"gz", fkArchive},    TExtensionKind{"tgz", fkArchive},   TExtensionKind{"bz2", fkArchive},
    TExtensionKind{"xz", fkArchive},    TExtensionKind{"zst", fkArchive},   TExtensionKind{"7z", fkArchive},
    TExtensionKind{"rar", fkArchive},   TExtensionKind{"deb", fkArchive},   TExtensionKind{"rpm", fkArchive},
    TExtensionKind{"iso", fkArchive},   TExtensionKind{"sh", fkProgram},    TExtensionKind{"run", fkProgram},
    TExtensionKind{"bin", fkProgram},   TExtensionKind{"appimage", fkProgram}, TExtensionKind{"exe", fkProgram},
    TExtensionKind{"desktop", fkProgram},
};

// The lower-case text after the last dot of the last path component; a
// name that starts with its only dot (".profile") has none.
std::string Extension(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.find_last_of('.');
    // "/home/x/.profile" has its dot at the start of the name and "dir.d/readme" has it before the
    // last slash, so both give no extension; "Photo.JPG" gives "jpg".
    if (dot == std::string::npos || dot <= nameStart) return {};
    std::string extension = path.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

TFileKind FileKindOf(const std::string& path)
{
    struct stat info {};
    // An empty path or a failed stat counts as not existing, so the name alone decides.
    const bool exists = !path.empty() && stat(path.c_str(), &info) == 0;
    // A folder named "pics.png" is still fkFolder.
    if (exists && S_ISDIR(info.st_mode)) return fkFolder;
    const std::string extension = Extension(path);
    const auto known = std::find_if(kExtensions.begin(), kExtensions.end(),
                                    [&](const TExtensionKind& entry) { return entry.Extension == extension; });
    // The extension comes before the execute bit: on some file systems
    // every file has it, and a picture there is still a picture.
    if (known != kExtensions.end() && known->Kind != fkProgram) return known->Kind;
    // Any of the user, group or other execute bits makes a regular file a program.
    if (exists && S_ISREG(info.st_mode) && (info.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))) return fkProgram;
    // A program extension without the bit still gives fkProgram, so a non-executable "setup.sh" is
    // a program; an unknown extension gives fkOther.
    return known != kExtensions.end() ? known->Kind : fkOther;
}

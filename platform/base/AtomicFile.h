#pragma once

#include <functional>
#include <string>

// Replaces the file at `path` with `contents` so that, whatever stops the
// program meanwhile, the file holds either its old contents or all of the
// new ones: the contents go to a new file in the same folder, which reaches
// the disk before it is renamed over the old one, and the folder is flushed
// after the rename so the rename is kept too. On an error the new file is
// removed and EStreamError says what failed; the old file is untouched.
// The new file keeps the old one's permissions (a file made new gets 0644
// less the umask), and a symbolic link at `path` stays: the file it leads
// to is replaced.
//
// `beforeStep`, when set, runs before each call to the system (creating
// the new file, each piece written, the flush, the rename, the folder's
// flush), so a test can stop the process at every one of them.
void WriteFileAtomically(const std::string& path, const std::string& contents,
                         const std::function<void()>& beforeStep = {});

// Removes the new files that writes of `path` left behind when the program
// was killed before their rename (`path` followed by a dot and six letters
// or digits). A write under way holds a lock on its new file until the
// rename, so one that another process is making is left alone.
void RemoveAbandonedWrites(const std::string& path);

#pragma once
// What the Windows side judges on a handle it has open, so that the object judged is the one
// then used. isGuarded (FolderTrust.h) walks a path with these.
#include <vector>
#include <windows.h>

namespace quenmark::files {

// Opens what the name points at itself, never what a reparse point there leads to, for
// reading its attributes and its security; INVALID_HANDLE_VALUE when it cannot be opened.
HANDLE openForJudging(const wchar_t* path);

// True when the open file or folder is a reparse point (a symbolic link, a junction, a mount
// point), or its attributes cannot be read.
bool isReparsePoint(HANDLE handle);

// What others than the user and the system may do to a file or a folder, by its access control
// list (null: none at all, so everyone may do anything).
enum class Reach {
    None,
    // Make new entries in the folder, nothing more: like a sticky folder, it is trusted on the
    // way to an entry that is the user's or the system's, which they cannot delete or rename.
    AddsEntries,
    Changes,
};
Reach othersReach(const ACL* dacl);

// One file or folder on a path, judged.
struct StepJudgement {
    bool ownerTrusted = false; // the user's or the system's
    Reach others = Reach::Changes;
};

// Whether what a path names is the user's own, from the judgements of its steps, the root
// first: each owned by the user or the system, the last one no one else may change, and each
// above it no one else may change but by adding entries.
bool isGuardedPath(const std::vector<StepJudgement>& steps);

// True when the open file or folder belongs to the user this process runs as.
bool isOwnedByUser(HANDLE handle);

} // namespace quenmark::files

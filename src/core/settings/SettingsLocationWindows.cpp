#include "SettingsLocationWindows.h"

#include "FolderTrust.h"
#include "SettingsLocation.h"

#include <string>
#include <string_view>
#include <windows.h>
// After windows.h, which it needs.
#include <shlobj.h>

namespace quenmark::settings {
namespace fs = std::filesystem;

namespace {

fs::path knownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    fs::path result;
    if (::SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK)
        result = path;
    ::CoTaskMemFree(path);
    return result;
}

bool sameIgnoringCase(std::wstring_view a, std::wstring_view b) {
    return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                  static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

bool isWithin(const fs::path& directory, const fs::path& folder) {
    const std::wstring inner = directory.lexically_normal().wstring();
    std::wstring outer = folder.lexically_normal().wstring();
    while (!outer.empty() && outer.back() == L'\\')
        outer.pop_back();
    return !outer.empty() && inner.size() >= outer.size() &&
           sameIgnoringCase(std::wstring_view(inner).substr(0, outer.size()), outer) &&
           (inner.size() == outer.size() || inner[outer.size()] == L'\\');
}

// Whether a new file can be made there. NOTE: the folder's access control list may grant the
// user less than its owner, so the only answer is to try.
bool canCreateFileIn(const fs::path& directory) {
    const fs::path probe =
        directory / (L".Quenmark.probe." + std::to_wstring(::GetCurrentProcessId()) + L".tmp");
    const HANDLE handle =
        ::CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return ::GetLastError() == ERROR_FILE_EXISTS;
    ::CloseHandle(handle);
    return true;
}

} // namespace

bool isSystemDirectory(const fs::path& directory) {
    // An installed copy: an administrator may write there, but a file there would be shared by
    // every user and outlive the program.
    for (REFKNOWNFOLDERID id : {FOLDERID_ProgramFiles, FOLDERID_ProgramFilesX86, FOLDERID_Windows})
        if (isWithin(directory, knownFolder(id)))
            return true;
    return false;
}

fs::path settingsFilePath(const fs::path& executableDir, const fs::path& appData) {
    // A folder others may change (one made right under C:\, say, where every signed-in user
    // may modify what is made) holds no settings; judged before anything is made there.
    const bool guarded =
        !executableDir.empty() && files::isGuarded(executableDir, files::currentAccount());
    if (guarded && !isSystemDirectory(executableDir) && canCreateFileIn(executableDir))
        return executableDir / kSettingsFileName;
    if (appData.is_absolute())
        return appData / L"Quenmark" / kSettingsFileName;
    if (guarded)
        return executableDir / kSettingsFileName;
    return {};
}

fs::path settingsFilePath(const fs::path& executableDir) {
    return settingsFilePath(executableDir, knownFolder(FOLDERID_RoamingAppData));
}

fs::path executableDirectory() {
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0)
            return {};
        if (length < buffer.size()) {
            buffer.resize(length);
            return fs::path(buffer).parent_path();
        }
        // Cut short: try again with room for the longest path Windows allows.
        if (buffer.size() >= 32768)
            return {};
        buffer.resize(buffer.size() * 2);
    }
}

} // namespace quenmark::settings

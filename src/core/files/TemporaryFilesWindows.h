#pragma once
// The temporary files of a rewrite on Windows: their random names, the calls through which
// they are flushed and take the file's place (tests put failing ones there), and the removal
// of those that killed rewrites left behind.
#include <filesystem>
#include <string>
#include <string_view>
#include <windows.h>

namespace quenmark::files {

struct WindowsFileCalls {
    BOOL(WINAPI* replaceFile)
    (LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags, LPVOID exclude,
     LPVOID reserved);
    std::wstring (*randomName)();
    BOOL(WINAPI* flushFileBuffers)(HANDLE file);
};

WindowsFileCalls& windowsFileCalls();

// 16 lowercase hexadecimal digits from the system's random source.
std::wstring randomWideNamePart();

// ".<name>.<random>.tmp" beside `target`.
std::filesystem::path temporaryPath(const std::filesystem::path& target, std::wstring_view random);

// Removes the temporary files of `target` (".<name>.<16 hex digits>.tmp", or
// ".<name>.<pid>.<n>.tmp" as earlier versions named them) that are the user's own and were
// last written a day or more ago: the process that made a young one may be alive still.
void removeStaleTemporaries(const std::filesystem::path& target);

} // namespace quenmark::files

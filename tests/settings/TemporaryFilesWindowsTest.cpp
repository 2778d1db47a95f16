// The temporary files of a rewrite on Windows: random names, the new content kept once the
// replacement has begun, and the removal of stale ones.
#include "TemporaryFilesWindows.h"

#include "AtomicFile.h"
#include "FolderTrust.h"
#include "testing/TempFolder.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace quenmark::files {
namespace {

namespace fs = std::filesystem;
using quenmark::testing::TempFolder;
using quenmark::testing::TempFolderTest;

constexpr std::string_view kOld = "[Quenmark]\r\nColor=1\r\n";
constexpr std::string_view kNew = "[Quenmark]\r\nColor=2\r\n";

// Turns the outcome of one rewrite into a bool: a FileWriteError becomes false, while an exception
// of another type escapes and fails the test. The callback ignores the old text, so a completed
// rewrite leaves exactly kNew.
bool rewrites(const fs::path& file) {
    try {
        rewriteFile(file, [](const std::string&) { return std::string(kNew); });
        return true;
    } catch (const FileWriteError&) {
        return false;
    }
}

bool isRandomTemporary(const std::string& name) {
    const std::string prefix = ".Quenmark.ini.";
    // The length is checked first, so that prefix and suffix cannot overlap and the 16 characters
    // between them exist: 14 + 16 + 4 = 34. Upper-case hex digits are refused below.
    if (name.size() != prefix.size() + 16 + 4 || !name.starts_with(prefix) ||
        !name.ends_with(".tmp"))
        return false;
    const std::string middle = name.substr(prefix.size(), 16);
    return std::all_of(middle.begin(), middle.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

class TemporaryFilesWindowsTest : public TempFolderTest {
protected:
    // The table of calls is reached by reference and outlives the fixture, so a stub left in it
    // would serve the next test too.
    void TearDown() override {
        windowsFileCalls() = saved_;
        replaceAccountForTests(std::nullopt);
    }
    // Copied while the fixture is built, before a test body can put a stub in the table.
    const WindowsFileCalls saved_ = windowsFileCalls();
    const fs::path file_ = dir_ / "Quenmark.ini";
};

// What the replacement stub below does before it fails as the system would.
struct Failure {
    DWORD error = ERROR_SUCCESS;
    bool targetBlocked = false; // a folder in the replaced file's place: no move can go there
};
Failure failure;
std::vector<std::wstring> replacements;

// Stands in for ReplaceFileW: notes the temporary's path, brings the disk to the state that
// `failure` describes, then fails. The error code is set last because the file calls before it may
// change it.
BOOL WINAPI failingReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR, DWORD, LPVOID, LPVOID) {
    replacements.emplace_back(replacement);
    // 1176: the replaced file is gone; 1177: it lives on under another name.
    if (failure.error == ERROR_UNABLE_TO_MOVE_REPLACEMENT)
        ::DeleteFileW(replaced);
    // The old file stays in the folder as Quenmark.ini.moved-away, a name isRandomTemporary does
    // not match.
    if (failure.error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2)
        ::MoveFileW(replaced, (std::wstring(replaced) + L".moved-away").c_str());
    // By now the target's name is free, deleted or moved away above, so the folder can take it.
    if (failure.targetBlocked)
        ::CreateDirectoryW(replaced, nullptr);
    ::SetLastError(failure.error);
    return FALSE;
}

// After either error the target is gone from its name, so the rewrite has to put the temporary
// there itself. Where a folder blocks that, it must report failure and leave the temporary, which
// then holds the only copy of the new content.
TEST_F(TemporaryFilesWindowsTest, AReplacementThatHasBegunNeverLosesTheNewContent) {
    const struct {
        const char* what;
        Failure failure;
        bool replaced;
    } cases[] = {
        {"renamed after 1176", {ERROR_UNABLE_TO_MOVE_REPLACEMENT, false}, true},
        {"renamed after 1177", {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, false}, true},
        {"kept after 1176", {ERROR_UNABLE_TO_MOVE_REPLACEMENT, true}, false},
        {"kept after 1177", {ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, true}, false},
    };
    windowsFileCalls().replaceFile = failingReplace;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A folder for each case, so that a moved-away file or a blocking folder does not reach
        // the next one.
        const TempFolder folder;
        const fs::path file = folder.path() / "Quenmark.ini";
        writeFile(file, kOld);
        failure = c.failure;
        EXPECT_EQ(rewrites(file), c.replaced);
        std::vector<std::string> temporaries;
        for (const std::string& name : entries(folder.path()))
            if (isRandomTemporary(name))
                temporaries.push_back(name);
        if (c.replaced) {
            EXPECT_EQ(readFile(file), kNew);
            EXPECT_EQ(temporaries, std::vector<std::string>{});
        } else {
            // Stops here when the count is wrong, since the next line indexes the list.
            ASSERT_EQ(temporaries.size(), 1u) << "the new content is gone";
            EXPECT_EQ(readFile(folder.path() / temporaries[0]), kNew);
        }
    }
}

// The stub touches no file for these two errors, so the old content is still in place. The rewrite
// must then fail and remove its temporary, leaving Quenmark.ini as the folder's only entry.
TEST_F(TemporaryFilesWindowsTest, AReplacementThatNeverBeganLeavesTheOldFileAlone) {
    windowsFileCalls().replaceFile = failingReplace;
    for (const DWORD error : {DWORD{ERROR_UNABLE_TO_REMOVE_REPLACED}, DWORD{ERROR_ACCESS_DENIED}}) {
        SCOPED_TRACE(error);
        writeFile(file_, kOld);
        failure = Failure{error, false};
        EXPECT_FALSE(rewrites(file_));
        EXPECT_EQ(readFile(file_), kOld);
        EXPECT_EQ(entries(dir_), std::vector<std::string>{"Quenmark.ini"});
    }
}

std::vector<std::wstring> drawn;
// Gives a fixed name on the first draw and a random one on each later draw. Clearing `drawn` makes
// the next draw the first again.
std::wstring plantedThenRandom() {
    drawn.push_back(drawn.empty() ? L"0123456789abcdef" : randomWideNamePart());
    return drawn.back();
}
// Notes the temporary's path and passes every argument on, so the replacement really happens.
BOOL WINAPI recordingReplace(LPCWSTR replaced, LPCWSTR replacement, LPCWSTR backup, DWORD flags,
                             LPVOID exclude, LPVOID reserved) {
    replacements.emplace_back(replacement);
    return ::ReplaceFileW(replaced, replacement, backup, flags, exclude, reserved);
}

TEST_F(TemporaryFilesWindowsTest, TemporaryNamesAreRandomAndAPlantedOneIsPassedBy) {
    writeFile(file_, kOld);
    // The failing stub appends to the same list, so entries of earlier tests would upset the count
    // below.
    replacements.clear();
    windowsFileCalls().replaceFile = recordingReplace;
    ASSERT_TRUE(rewrites(file_));
    ASSERT_TRUE(rewrites(file_));
    ASSERT_EQ(replacements.size(), 2u);
    EXPECT_NE(replacements[0], replacements[1]);
    const std::wstring pid = std::to_wstring(::GetCurrentProcessId());
    for (const std::wstring& name : replacements) {
        EXPECT_TRUE(isRandomTemporary(fs::path(name).filename().string())) << fs::path(name);
        // The dots confine the search to a whole part of the name: process id 4242 is sought as
        // ".4242.", since those digits may also turn up by chance among the random ones.
        EXPECT_EQ(fs::path(name).filename().wstring().find(L"." + pid + L"."), std::wstring::npos);
    }

    // Another user made the first name drawn: it is neither written nor removed.
    const fs::path planted = dir_ / ".Quenmark.ini.0123456789abcdef.tmp";
    writeFile(planted, "planted");
    drawn.clear();
    windowsFileCalls().randomName = plantedThenRandom;
    EXPECT_TRUE(rewrites(file_));
    // The first draw meets the planted file and the second gives the name that is used.
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_EQ(readFile(planted), "planted");
    EXPECT_EQ(readFile(file_), kNew);
}

// Makes `item` look last written `hours` ago.
void age(const fs::path& item, int hours) {
    // FILE_FLAG_BACKUP_SEMANTICS is what lets CreateFileW open a folder, which one of the cases
    // below needs.
    const HANDLE handle =
        ::CreateFileW(item.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << item;
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{};
    time.LowPart = now.dwLowDateTime;
    time.HighPart = now.dwHighDateTime;
    // FILETIME counts steps of 100 ns, 10,000,000 to the second, so 48 hours are
    // 1,728,000,000,000. The cast comes first because even one hour overflows 32 bits.
    time.QuadPart -= static_cast<ULONGLONG>(hours) * 3600 * 10'000'000;
    const FILETIME then{time.LowPart, time.HighPart};
    EXPECT_TRUE(::SetFileTime(handle, nullptr, nullptr, &then));
    ::CloseHandle(handle);
}

TEST_F(TemporaryFilesWindowsTest, StaleTemporaryFilesOfOurOwnGoAtTheNextSave) {
    // A leftover goes only if its name, age and kind all fit: 25 hours is old enough and 1 hour is
    // not, and a folder stays even under a fitting name.
    const struct {
        const char* name;
        int hours;
        bool folder;
        bool removed;
    } cases[] = {
        {".Quenmark.ini.0123456789abcdef.tmp", 48, false, true},
        {".Quenmark.ini.4242.7.tmp", 25, false, true},           // as earlier versions named them
        {".Quenmark.ini.fedcba9876543210.tmp", 1, false, false}, // its rewrite may be running
        {".Quenmark.ini.ABCDEF0123456789.tmp", 48, false, false},
        {".Quenmark.ini.notrandom.tmp", 48, false, false},
        {".Quenmark.ini.1234.tmp", 48, false, false},
        {".Other.ini.0123456789abcdef.tmp", 48, false, false},
        {".Quenmark.ini.aaaaaaaaaaaaaaaa.tmp", 48, true, false},
    };
    writeFile(file_, kOld);
    for (const auto& c : cases) {
        if (c.folder)
            fs::create_directory(dir_ / c.name);
        else
            writeFile(dir_ / c.name, "left by a killed rewrite");
        // Comes after the writing, which would set the time to now again.
        age(dir_ / c.name, c.hours);
    }
    ASSERT_TRUE(rewrites(file_));
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(dir_ / c.name), !c.removed) << c.name;

    // Another user's are theirs to remove.
    const fs::path theirs = dir_ / ".Quenmark.ini.0000000000000000.tmp";
    writeFile(theirs, "left by a killed rewrite");
    age(theirs, 48);
    // Name and age match the first case above, so only the changed account can be what keeps this
    // file. The save itself must still succeed.
    replaceAccountForTests(Account{});
    ASSERT_TRUE(rewrites(file_));
    EXPECT_TRUE(fs::exists(theirs));
}

} // namespace
} // namespace quenmark::files

/*
 * Runs rewriteFile and readWholeFile against real Windows files, mostly in a temporary folder,
 * with sharing modes, attributes, devices, wide paths and a second drive as the obstacles. Each
 * test prepares a file, lets rewriteMessage turn the outcome into a string, and then checks
 * content and attributes, or the folder listing for leftovers. No system call is replaced here, so
 * a refusal comes from the system's own rules. Handles and the process-wide current folder have to
 * be released or restored before later checks and cleanup.
 */
#include "AtomicFile.h"
#include "WindowsHandle.h"
#include "testing/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <windows.h>

namespace quenmark::files {
namespace {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

constexpr std::string_view kContent = "[Section]\r\nKey=new\r\n";
constexpr std::string_view kOld = "[Quenmark]\r\nColor=1\r\n; keep me\r\n";

std::function<std::string(std::string)> replacedBy(std::string_view content) {
    return [content](const std::string&) { return std::string(content); };
}

// The error message of a rewrite, or "" when it went through.
std::string rewriteMessage(const fs::path& file) {
    try {
        rewriteFile(file, replacedBy(kContent));
        return "";
    } catch (const FileWriteError& error) {
        return error.what();
    }
}

std::string refusal(const fs::path& file) {
    return "Unable to write to " + file.string();
}

// The share flags state what other opens may do while this handle lives; 0 shuts them all out.
// OPEN_EXISTING makes a missing file an invalid handle instead of creating it.
WindowsHandle openShared(const fs::path& file, DWORD access, DWORD share) {
    return WindowsHandle(::CreateFileW(file.c_str(), access, share, nullptr, OPEN_EXISTING,
                                       FILE_ATTRIBUTE_NORMAL, nullptr));
}

class AtomicFileWindowsTest : public TempFolderTest {};

TEST_F(AtomicFileWindowsTest, RewriteHandsOverTheOldBytesAndLeavesNoTemporaryFile) {
    const fs::path file = dir_ / "made" / "Quenmark.ini";
    std::vector<std::string> seen;
    const auto appendLine = [&](const std::string& bytes) {
        seen.push_back(bytes);
        return bytes + "line\r\n";
    };
    EXPECT_EQ(readWholeFile(file), std::nullopt);
    rewriteFile(file, appendLine);
    rewriteFile(file, appendLine);

    // The first call gets an empty string because there is no file yet, the second gets exactly
    // what the first one stored.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "line\r\n"}));
    // Bytes as they are: no text mode turns LF into CRLF or back.
    EXPECT_EQ(readWholeFile(file), "line\r\nline\r\n");
    EXPECT_EQ(entries(file.parent_path()), std::vector<std::string>{"Quenmark.ini"});
    // For a missing file the call returns a value with all bits set, so this fails then as well.
    EXPECT_EQ(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(AtomicFileWindowsTest, FileHeldByAnotherHandleIsRefusedAndKept) {
    const struct {
        const char* holder;
        DWORD access;
        DWORD share;
    } cases[] = {
        // Cannot be read, so its content could not be kept.
        {"exclusive", GENERIC_READ, 0},
        // Can be read, but another program writes it and lets nobody replace it.
        {"writer sharing reads", GENERIC_WRITE, FILE_SHARE_READ},
        {"reader sharing reads", GENERIC_READ, FILE_SHARE_READ},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.holder);
        const fs::path file = dir_ / (std::string(c.holder) + ".ini");
        writeFile(file, kOld);
        {
            // Lives only in this block: the handle must be closed before readFile and remove
            // below, which the sharing modes would otherwise block.
            const WindowsHandle held = openShared(file, c.access, c.share);
            ASSERT_TRUE(held.valid());
            EXPECT_EQ(rewriteMessage(file), refusal(file));
        }
        EXPECT_EQ(readFile(file), kOld);
        fs::remove(file);
    }
    EXPECT_EQ(entries(dir_), std::vector<std::string>{}) << "no temporary file left behind";
}

TEST_F(AtomicFileWindowsTest, FileSharedForEverythingIsReplaced) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, kOld);
    // FILE_SHARE_DELETE is what allows the name to be taken over while this handle is open. The
    // handle stays open to the end of the test, so the new content is read back beside it.
    const WindowsHandle reader =
        openShared(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE);
    ASSERT_TRUE(reader.valid());
    EXPECT_EQ(rewriteMessage(file), "");
    EXPECT_EQ(readFile(file), kContent);
}

TEST_F(AtomicFileWindowsTest, ReadOnlyFileIsNotReplaced) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, kOld);
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));

    EXPECT_EQ(rewriteMessage(file), refusal(file));
    EXPECT_EQ(readFile(file), kOld);
    // The rewrite must not clear the attribute on its way to failing.
    EXPECT_NE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_READONLY, 0u);
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(AtomicFileWindowsTest, ReplacedFileKeepsItsAttributes) {
    const fs::path file = dir_ / "Quenmark.ini";
    writeFile(file, kOld);
    // Hidden is the attribute to watch, as a newly created file does not have it unless asked:
    // finding it afterwards means it was carried over.
    ASSERT_TRUE(::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(rewriteMessage(file), "");
    EXPECT_EQ(readFile(file), kContent);
    EXPECT_NE(::GetFileAttributesW(file.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(AtomicFileWindowsTest, PlacesThatAreNoFileAreRefused) {
    writeFile(dir_ / "file.txt", "plain file");
    fs::create_directory(dir_ / "folder.ini");
    // A folder in the file's place, a path whose parent is a plain file, and a device name.
    const fs::path cases[] = {
        dir_ / "folder.ini", dir_ / "file.txt" / "Quenmark.ini",
        "NUL", // a device, not a file
    };
    for (const fs::path& file : cases) {
        SCOPED_TRACE(file.string());
        const std::string message = rewriteMessage(file);
        // Only the start and the file name are compared, because a relative name such as NUL may
        // be reported as a longer path.
        EXPECT_TRUE(message.starts_with("Unable to write to ")) << message;
        EXPECT_TRUE(message.ends_with(file.filename().string())) << message;
    }
    EXPECT_EQ(readFile(dir_ / "file.txt"), "plain file");
    EXPECT_TRUE(fs::is_directory(dir_ / "folder.ini"));
}

TEST_F(AtomicFileWindowsTest, PathsBeyondAsciiWorkThroughTheWideFunctions) {
    // Greek, Cyrillic and a character outside the Basic Multilingual Plane.
    const fs::path folder = dir_ / fs::path(L"\u03a3\u03b5\u03bb\u03af\u03b4\u03b1 "
                                            L"\u043f\u0430\u043f\u043a\u0430 \U0001F4D6");
    // U+1F4D6 takes two UTF-16 units, D83D and DCD6, so the folder's name also covers surrogate
    // pairs.
    const fs::path file = folder / L"Quenmark.ini";
    rewriteFile(file, replacedBy(kContent));
    EXPECT_EQ(readWholeFile(file), kContent);
    EXPECT_TRUE(fs::exists(file));

    writeFile(folder / "other.ini", kOld);
    // Read-only, merely to force a refusal whose message contains the path.
    ASSERT_TRUE(::SetFileAttributesW((folder / "other.ini").c_str(), FILE_ATTRIBUTE_READONLY));
    // The message holds the path in UTF-8.
    EXPECT_EQ(rewriteMessage(folder / "other.ini"),
              "Unable to write to " + (folder / "other.ini").string());
    // The comparison above uses string() on both sides and would hold in any encoding. CE A3 CE B5
    // is the UTF-8 form of the folder's first two letters, which pins the encoding down.
    EXPECT_NE(refusal(folder / "other.ini").find("\xCE\xA3\xCE\xB5"), std::string::npos);
    ::SetFileAttributesW((folder / "other.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(AtomicFileWindowsTest, RelativePathIsReportedInFull) {
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process. It is put back before the check, and before
    // the temporary folder is removed, since Windows does not delete a folder that is some
    // process's current one.
    fs::current_path(dir_);
    writeFile(dir_ / "Quenmark.ini", kOld);
    ::SetFileAttributesW((dir_ / "Quenmark.ini").c_str(), FILE_ATTRIBUTE_READONLY);
    const std::string message = rewriteMessage("Quenmark.ini");
    ::SetFileAttributesW((dir_ / "Quenmark.ini").c_str(), FILE_ATTRIBUTE_NORMAL);
    fs::current_path(previous);
    EXPECT_EQ(message, refusal(dir_ / "Quenmark.ini"));
}

// A second drive letter, named by the environment: under wine tools/wine-run.sh maps one.
fs::path secondDrive() {
    // Unset and empty both give an empty path, which the test below turns into a failure with
    // instructions.
    const char* drive = std::getenv("QUENMARK_SECOND_DRIVE");
    return drive && *drive ? fs::path(drive) : fs::path();
}

// A rename cannot move a file between volumes, so the new file has to be prepared on the target's
// drive and not in a folder on the first one.
TEST_F(AtomicFileWindowsTest, FileOnAnotherDriveIsReplacedThere) {
    const fs::path drive = secondDrive();
    ASSERT_FALSE(drive.empty())
        << "set QUENMARK_SECOND_DRIVE to the root of a writable drive other than the "
           "temporary folder's";
    ASSERT_NE(drive.root_name(), dir_.root_name()) << drive << " is the temporary folder's drive";
    // Borrows the temporary folder's name, so the folder on the other drive is as distinct as that
    // one.
    const fs::path folder = drive / ("quenmark-" + dir_.filename().string());
    const fs::path file = folder / "Quenmark.ini";
    fs::create_directories(folder);
    writeFile(file, kOld);

    // From a current folder on the first drive, so nothing can lean on it.
    const fs::path previous = fs::current_path();
    fs::current_path(dir_);
    const std::string message = rewriteMessage(file);
    fs::current_path(previous);

    EXPECT_EQ(message, "");
    EXPECT_EQ(readFile(file), kContent);
    EXPECT_EQ(entries(folder), std::vector<std::string>{"Quenmark.ini"});
    std::error_code ignored;
    // This folder lies outside dir_, so the test removes it itself; the error_code overload keeps
    // a failed cleanup from throwing.
    fs::remove_all(folder, ignored);
}

} // namespace
} // namespace quenmark::files

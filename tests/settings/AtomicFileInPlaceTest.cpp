// The write in place, where the folder takes no new file: what it refuses, the mode it leaves,
// and no descriptor left open. Permissions apply only to others than root, so the work runs where
// they do.
#include "AtomicFile.h"
#include "OpenDescriptors.h"
#include "OtherUsers.h"
#include "testing/TempFolder.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quenmark::files {
namespace {

using quenmark::testing::TempFolderTest;

namespace fs = std::filesystem;

const std::string kOld = "[Quenmark]\nColor=1\n; kept unless replaced\n";
const std::string kNew = "[Quenmark]\nColor=2\n";

mode_t modeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

// The error message, or "" when the rewrite went through; `meanwhile` runs after the file was
// read and before it is written, as another process of the user's could.
std::string rewriteMessage(const fs::path& file, const std::function<void()>& meanwhile) {
    try {
        rewriteFile(file, [&](const std::string&) {
            meanwhile();
            return kNew;
        });
        return "";
    } catch (const FileWriteError& error) {
        return error.what();
    }
}

class AtomicFileInPlaceTest : public TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
        savedMask_ = ::umask(077); // an existing file's mode owes nothing to the umask
    }
    void TearDown() override {
        // Writable again, so that a user other than root can remove them.
        for (const auto& entry : fs::directory_iterator(dir_))
            if (entry.is_directory())
                ::chmod(entry.path().c_str(), 0755);
        ::umask(savedMask_);
        TempFolderTest::TearDown();
    }

    // A folder of the user's (of "nobody" under root) that takes no new file, holding `names`
    // with the old content.
    fs::path refusingFolder(const std::string& name, std::initializer_list<const char*> names) {
        fs::path folder = dir_ / name;
        fs::create_directory(folder);
        handToNobody(folder);
        for (const char* file : names) {
            writeFile(folder / file, kOld);
            handToNobody(folder / file);
        }
        EXPECT_EQ(::chmod(folder.c_str(), 0555), 0);
        return folder;
    }

private:
    mode_t savedMask_ = 0;
};

// Opens the folder for one change and closes it again. A change that fails shows as a
// rewrite that goes through.
void changeFolder(const fs::path& folder, const std::function<bool()>& change) {
    ::chmod(folder.c_str(), 0755);
    [[maybe_unused]] const bool done = change();
    ::chmod(folder.c_str(), 0555);
}

// The file the rewrite read is not what it could write in place: it refuses, and writes
// nothing anywhere.
TEST_F(AtomicFileInPlaceTest, RefusesWhatItCannotOpenAsTheFileItRead) {
    using Change = std::function<void(const fs::path& folder, const fs::path& file)>;
    const struct {
        const char* name;
        Change meanwhile;
        bool keptOld; // the name holds the old content afterwards; else no regular file
    } cases[] = {
        {"new file", nullptr, false},
        {"made read-only",
         [](const fs::path&, const fs::path& file) { ::chmod(file.c_str(), 0444); }, true},
        {"removed",
         [](const fs::path& folder, const fs::path& file) {
             changeFolder(folder, [&] { return ::unlink(file.c_str()) == 0; });
         },
         false},
        {"replaced by another file",
         [](const fs::path& folder, const fs::path& file) {
             changeFolder(folder, [&] {
                 return ::rename((folder / "other.ini").c_str(), file.c_str()) == 0;
             });
         },
         true},
        {"replaced by a link",
         [](const fs::path& folder, const fs::path& file) {
             changeFolder(folder, [&] {
                 return ::unlink(file.c_str()) == 0 && ::symlink("other.ini", file.c_str()) == 0;
             });
         },
         false},
        {"replaced by a FIFO",
         [](const fs::path& folder, const fs::path& file) {
             changeFolder(folder, [&] {
                 return ::unlink(file.c_str()) == 0 && ::mkfifo(file.c_str(), 0600) == 0;
             });
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path folder = c.meanwhile ? refusingFolder(c.name, {"Quenmark.ini", "other.ini"})
                                            : refusingFolder(c.name, {"other.ini"});
        const fs::path file = folder / "Quenmark.ini";
        const auto rewrite = [&] {
            return rewriteMessage(file, [&] {
                if (c.meanwhile)
                    c.meanwhile(folder, file);
            });
        };
        EXPECT_EQ(whereRefusable([&] { return closingAll(rewrite); }),
                  "Unable to write to " + file.string());
        if (c.keptOld) {
            EXPECT_EQ(readFile(file), kOld);
        } else {
            EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(file)));
        }
        if (fs::exists(folder / "other.ini")) {
            EXPECT_EQ(readFile(folder / "other.ini"), kOld);
        }
        for (const std::string& entry : entries(folder))
            EXPECT_TRUE(entry == "Quenmark.ini" || entry == "other.ini") << entry;
    }
}

ino_t inodeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

// Set-user-ID, set-group-ID and sticky bits go, as in a replace; the other bits stay as they
// were, whatever the umask.
TEST_F(AtomicFileInPlaceTest, KeepsThePermissionsWithoutTheSpecialBits) {
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{04755, 0755}, {02770, 0770}, {02640, 0640}, {01644, 0644}, {0604, 0604}};
    for (const auto& c : cases) {
        char name[16];
        std::snprintf(name, sizeof name, "mode%04o", static_cast<unsigned>(c.before));
        SCOPED_TRACE(name);
        const fs::path file = refusingFolder(name, {"Quenmark.ini"}) / "Quenmark.ini";
        ASSERT_EQ(::chmod(file.c_str(), c.before), 0);
        ASSERT_EQ(modeOf(file), c.before);
        const ino_t before = inodeOf(file);
        EXPECT_EQ(
            whereRefusable([&] { return closingAll([&] { return rewriteMessage(file, [] {}); }); }),
            "");
        EXPECT_EQ(readFile(file), kNew);
        EXPECT_EQ(inodeOf(file), before) << "not written in place";
        EXPECT_EQ(modeOf(file), c.after);
    }
}

} // namespace
} // namespace quenmark::files

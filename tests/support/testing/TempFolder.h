#pragma once
// A fresh folder for a test, removed with everything in it afterwards, even where the test took
// away its permissions.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#ifdef _WIN32
#include <random>
#endif
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace quenmark::testing {

// The folder lives as long as the object; path() is empty when it could not be made.
class TempFolder {
public:
    TempFolder() {
#ifdef _WIN32
        // No mkdtemp: creating a folder fails when the name is taken, so try fresh names.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() /
                                   ("quenmark-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(candidate))
                path_ = candidate;
        }
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quenmark-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
#endif
    }
    ~TempFolder() {
        if (path_.empty())
            return;
        std::error_code ignored;
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const {
        return path_;
    }

private:
    std::filesystem::path path_;
};

// A fixture with a fresh folder, dir_, for each test, and the file work its tests share.
class TempFolderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()) << "no temporary folder"; }

    static void writeFile(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << file;
    }
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> entries(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    TempFolder folder_;

protected:
    std::filesystem::path dir_ = folder_.path();
};

} // namespace quenmark::testing

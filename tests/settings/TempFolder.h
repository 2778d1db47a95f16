/*
 * Gives each test a folder of its own under the system's temporary directory. SetUp makes it and
 * stores its path in dir_, which the test body uses and TearDown deletes. The static helpers take
 * full paths and work on raw bytes, so line endings survive a round trip.
 */
#pragma once
// A fresh folder per test, removed with everything in it afterwards, even where a test took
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
#include <vector>

namespace quenmark::settings {

class TempFolderTest : public testing::Test {
protected:
    void SetUp() override {
#ifdef _WIN32
        // No mkdtemp: creating a folder fails when the name is taken, so try fresh names.
        std::random_device random;
        for (int attempt = 0; attempt < 100 && dir_.empty(); ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() /
                                   ("quenmark-settings-" + std::to_string(random()));
            // False means the folder already existed, so dir_ stays empty and the loop draws
            // another number.
            if (std::filesystem::create_directory(candidate))
                dir_ = candidate;
        }
        ASSERT_FALSE(dir_.empty());
#else
        std::string pattern =
            (std::filesystem::temp_directory_path() / "quenmark-settings-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so pattern holds the real path only after this
        // call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
#endif
    }
    void TearDown() override {
        std::error_code ignored;
        // Comes before remove_all, since entries can't be unlinked from a folder its owner may not
        // write to or search.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
    }

    static void writeFile(const std::filesystem::path& file, std::string_view bytes) {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good()) << file;
    }
    static std::string readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        // A file that can't be opened reads as an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static std::vector<std::string> entries(const std::filesystem::path& dir) {
        std::vector<std::string> names;
        // Iteration order is unspecified, so sort before comparing several names.
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path dir_;
};

} // namespace quenmark::settings

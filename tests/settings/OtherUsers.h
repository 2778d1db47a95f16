#pragma once
// Tests of what other users can and cannot do, for whoever runs them: root gives files away
// for real and lets "nobody" meet the permissions that root itself would pass; anyone else
// runs the work directly and, where only root could give a file away, turns the test's own
// user into a stranger for the rule instead.
#include "FolderTrust.h"
#include "testing/AsNobody.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quenmark::files {

using as_nobody::nobodyGroup;
using as_nobody::nobodyUser;
using as_nobody::whereRefusable;

// No account on the machine has these ids.
inline constexpr std::uint32_t kStrangerUser = 54321;
inline constexpr std::uint32_t kStrangerGroup = 54321;

// Makes `path` (not what a link points to) belong to someone else: for real as root; else by
// making the test's user a stranger to the rule until `StrangerScope` ends.
class StrangerScope {
public:
    StrangerScope() = default;
    StrangerScope(const StrangerScope&) = delete;
    StrangerScope& operator=(const StrangerScope&) = delete;
    ~StrangerScope() {
        if (replaced_)
            replaceAccountForTests(std::nullopt);
    }
    void giveAway(const std::filesystem::path& path) {
        if (::geteuid() == 0) {
            ASSERT_EQ(::lchown(path.c_str(), kStrangerUser, static_cast<gid_t>(-1)), 0) << path;
        } else if (!replaced_) {
            replaceAccountForTests(Account{kStrangerUser, std::nullopt});
            replaced_ = true;
        }
    }

private:
    bool replaced_ = false;
};

// Lets "nobody" (the user whereRefusable runs as) reach `path` and own it, as root; nothing
// for anyone else, who owns what they made.
inline void handToNobody(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(path.c_str(), nobodyUser(), nobodyGroup()), 0) << path;
    }
}

} // namespace quenmark::files

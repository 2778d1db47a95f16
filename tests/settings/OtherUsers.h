#pragma once
// Tests of what other users can and cannot do, for whoever runs them: root gives files away
// for real and lets "nobody" meet the permissions that root itself would pass; anyone else
// runs the work directly and, where only root could give a file away, turns the test's own
// user into a stranger for the rule instead.
#include "settings/FolderTrust.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace quenmark::settings {

// No account on the machine has these ids.
inline constexpr std::uint32_t kStrangerUser = 54321;
inline constexpr std::uint32_t kStrangerGroup = 54321;

inline uid_t nobodyUser() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}
inline gid_t nobodyGroup() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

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

// Runs `work` where permissions apply: as root in a child process as "nobody", else here.
// Gives what it returns, or a text saying why it could not run.
inline std::string whereRefusable(const std::function<std::string()>& work) {
    if (::geteuid() != 0)
        return work();
    int channel[2];
    if (::pipe(channel) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string message = "could not become nobody";
        if (::setgroups(0, nullptr) == 0 && ::setgid(nobodyGroup()) == 0 &&
            ::setuid(nobodyUser()) == 0)
            message = work();
        [[maybe_unused]] const auto written = ::write(channel[1], message.data(), message.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string message;
    char buffer[512];
    ssize_t count;
    while ((count = ::read(channel[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<std::size_t>(count));
    ::close(channel[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status))
        return "the child as nobody did not end normally";
    return message;
}

// Lets "nobody" (the user whereRefusable runs as) reach `path` and own it, as root; nothing
// for anyone else, who owns what they made.
inline void handToNobody(const std::filesystem::path& path) {
    if (::geteuid() == 0) {
        ASSERT_EQ(::lchown(path.c_str(), nobodyUser(), nobodyGroup()), 0) << path;
    }
}

} // namespace quenmark::settings

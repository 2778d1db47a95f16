#pragma once
// Test work where file permissions apply, for whoever runs the tests: root passes every
// permission, so as root the work runs in a child process as "nobody". POSIX only.
#include <functional>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quenmark::as_nobody {

inline uid_t nobodyUser() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_uid : 65534;
}
inline gid_t nobodyGroup() {
    const passwd* nobody = ::getpwnam("nobody");
    return nobody ? nobody->pw_gid : 65534;
}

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

} // namespace quenmark::as_nobody

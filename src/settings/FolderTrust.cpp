/*
 * Judges from owner, group and mode bits whether anyone but the user and root can change an item.
 * currentAccount gathers the user's side of the question from the user and group databases, and
 * isGuarded compares an item with it.
 */
#include "settings/FolderTrust.h"

#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quenmark::settings {

namespace {

std::optional<Account>& replacedAccount() {
    static std::optional<Account> replaced;
    return replaced;
}

} // namespace

void replaceAccountForTests(std::optional<Account> account) {
    replacedAccount() = account;
}

Account currentAccount() {
    if (replacedAccount())
        return *replacedAccount();
    // Each early return below leaves privateGroup empty, so a failed lookup gives the stricter
    // rule.
    Account account;
    account.user = ::geteuid();
    std::vector<char> buffer(16384);
    passwd user{};
    passwd* foundUser = nullptr;
    if (::getpwuid_r(account.user, &user, buffer.data(), buffer.size(), &foundUser) != 0 ||
        !foundUser)
        return account;
    std::vector<char> groupBuffer(65536);
    group primary{};
    group* foundGroup = nullptr;
    if (::getgrgid_r(user.pw_gid, &primary, groupBuffer.data(), groupBuffer.size(), &foundGroup) !=
            0 ||
        !foundGroup || std::strcmp(primary.gr_name, user.pw_name) != 0)
        return account;
    // The user's own name in the member list does no harm; another name makes the group shared.
    for (char** member = primary.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user.pw_name) != 0)
            return account;
    account.privateGroup = user.pw_gid;
    return account;
}

bool isGuarded(const Ownership& item, const Account& account) noexcept {
    if (item.owner != account.user && item.owner != 0)
        return false;
    if ((item.mode & S_IWOTH) != 0)
        return false;
    // With mode 0775 and group 1000, this holds only if privateGroup is 1000. An empty
    // privateGroup equals no group, so group-writable items are then refused.
    return (item.mode & S_IWGRP) == 0 || item.group == account.privateGroup;
}

bool isGuarded(const std::filesystem::path& path, const Account& account) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0)
        return false;
    return isGuarded(Ownership{info.st_uid, info.st_gid, info.st_mode}, account);
}

} // namespace quenmark::settings

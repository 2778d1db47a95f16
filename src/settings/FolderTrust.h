#pragma once
// Who besides the user can change a file or a folder. Whatever the program keeps, follows or
// loads from a place it did not make passes this rule first, so that a folder other users
// can write (/tmp, a group's shared folder) cannot decide what the program does.
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quenmark::settings {

// Owner, group and mode bits, as the system reports them.
struct Ownership {
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
};

// The user the rule is for, and the group that is theirs alone, if they have one: their
// primary group when it bears their name and lists no other member.
struct Account {
    std::uint32_t user = 0;
    std::optional<std::uint32_t> privateGroup;
};

// The effective user of this process, or the account a test put in its place.
Account currentAccount();
// Tests that cannot give a file to another user make its owner a stranger instead; nullopt
// gives the real account back.
void replaceAccountForTests(std::optional<Account> account);

// True when no one but the user and root can change it: owned by the user or root, not
// writable by others, and not writable by its group unless that is the user's private group.
bool isGuarded(const Ownership& item, const Account& account) noexcept;

// The same for what `path` names (links followed); false when it cannot be examined.
bool isGuarded(const std::filesystem::path& path, const Account& account);

} // namespace quenmark::settings

#pragma once
// Who besides the user can change a file or a folder. Whatever the program keeps, follows or
// loads from a place it did not make passes this rule first, so that a folder other users
// can write (/tmp, a group's shared folder) cannot decide what the program does.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace quenmark::files {

// Owner, group and mode bits, as the system reports them.
struct Ownership {
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
    std::uint32_t mode = 0;
};

// The users and groups an access control list names and lets write.
struct ListedWriters {
    std::vector<std::uint32_t> users;
    std::vector<std::uint32_t> groups;
};

// A file as the rule sees it. With an access control list the group bits are the owning
// group's own rights, not the list's mask, which is what the system shows in their place.
struct Examined {
    Ownership ownership;
    ListedWriters listed;
};

// The user the rule is for, and the group that is theirs alone, if they have one: their
// primary group when it bears their name, lists no other member and is no other account's
// primary group.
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
// writable by others, and not writable by its group (nor a group or user its access control
// list names) unless that is the user's private group (or the user).
bool isGuarded(const Ownership& item, const Account& account) noexcept;
bool isGuarded(const Examined& item, const Account& account) noexcept;

// What the system says of the open file `fd` (opened for paths only, or for reading), its
// access control list included; nothing when it cannot be examined.
std::optional<Examined> examine(int fd);

// The same for what `path` names (links followed); false when it cannot be examined.
bool isGuarded(const std::filesystem::path& path, const Account& account);

} // namespace quenmark::files

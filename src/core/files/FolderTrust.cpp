/*
 * Decides from owner, mode bits and POSIX access list whether anyone besides one account and root
 * can write a file or folder. currentAccount supplies the account, examine turns an open
 * descriptor into plain numbers, and isGuarded compares the two; its path form opens, examines and
 * closes by itself. An owner or list that cannot be read gives no result, which the path form
 * answers with false. The replaced account and the position in the password database belong to the
 * whole process, and no lock is taken here for either.
 */
#include "FolderTrust.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace quenmark::files {

namespace {

// Empty means that the real account is in use.
std::optional<Account>& replacedAccount() {
    static std::optional<Account> replaced;
    return replaced;
}

// Whether an account other than `name` has `group` as its primary group.
bool isOthersPrimaryGroup(gid_t group, const char* name) {
    std::vector<char> buffer(16384);
    bool found = false;
    ::setpwent();
    for (;;) {
        passwd entry{};
        passwd* next = nullptr;
        // An entry too long for the buffer gives ERANGE: 16384 bytes become 32768 and the scan
        // goes on.
        const int error = ::getpwent_r(&entry, buffer.data(), buffer.size(), &next);
        if (error == ERANGE) {
            buffer.resize(buffer.size() * 2);
            continue;
        }
        if (error != 0 || !next)
            break;
        // The account's own entry has this group too, so it is told apart by name.
        if (entry.pw_gid == group && std::strcmp(entry.pw_name, name) != 0) {
            found = true;
            break;
        }
    }
    ::endpwent();
    return found;
}

// The extended attribute's layout: a version, then entries of tag, rights and id, all
// little-endian.
constexpr std::uint32_t kAclVersion = 2;
constexpr std::uint16_t kAclUser = 0x02;
constexpr std::uint16_t kAclGroupObject = 0x04;
constexpr std::uint16_t kAclGroup = 0x08;
constexpr std::uint16_t kAclMask = 0x10;
constexpr std::uint16_t kAclWrite = 0x02;
constexpr std::size_t kAclHeader = 4;
constexpr std::size_t kAclEntry = 8;

// Goes from the highest byte down, so 02 00 00 00 gives 2. The caller must keep at + size within
// the bytes.
std::uint32_t littleEndian(const std::string& bytes, std::size_t at, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = (value << 8U) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// The access list's bytes; empty when there is none, nothing when it cannot be read.
std::optional<std::string> accessList(int fd) {
    static constexpr const char* kName = "system.posix_acl_access";
    // Room for the header and 511 entries; a longer list fails with ERANGE and so counts as one
    // that cannot be read.
    std::string bytes(4096, '\0');
    ssize_t size = ::fgetxattr(fd, kName, bytes.data(), bytes.size());
    if (size < 0 && errno == EBADF) {
        // NOTE: a descriptor opened for paths only takes no attribute calls; its name in /proc
        // reaches the very same file, or a folder can be opened again for reading.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        size = ::getxattr(self.c_str(), kName, bytes.data(), bytes.size());
        // ENODATA and ENOTSUP already answer that there is no list. Other errors, such as /proc
        // not being mounted, lead to the second way, which works for folders alone because it
        // opens ".".
        if (size < 0 && errno != ENODATA && errno != ENOTSUP) {
            const int folder = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0)
                return std::nullopt;
            size = ::fgetxattr(folder, kName, bytes.data(), bytes.size());
            // close may change errno, which the test below still needs.
            const int saved = errno;
            ::close(folder);
            errno = saved;
        }
    }
    if (size < 0)
        return errno == ENODATA || errno == ENOTSUP ? std::optional<std::string>(std::string())
                                                    : std::nullopt;
    bytes.resize(static_cast<std::size_t>(size));
    return bytes;
}

// Reads the list into `item`; false when it makes no sense.
bool applyAccessList(const std::string& bytes, Examined& item) {
    // Without a list the mode bits already hold the owning group's own rights.
    if (bytes.empty())
        return true;
    // The size is tested first, so that no read goes past the end: three entries make 4 + 3 * 8 =
    // 28 bytes.
    if (bytes.size() < kAclHeader || (bytes.size() - kAclHeader) % kAclEntry != 0 ||
        littleEndian(bytes, 0, 4) != kAclVersion)
        return false;
    // The mask caps what the group and the named entries may do, so it is looked up in a pass of
    // its own before they are read. Without a mask nothing is capped.
    bool maskWrites = true;
    for (std::size_t at = kAclHeader; at < bytes.size(); at += kAclEntry)
        if (littleEndian(bytes, at, 2) == kAclMask)
            maskWrites = (littleEndian(bytes, at + 2, 2) & kAclWrite) != 0;
    for (std::size_t at = kAclHeader; at < bytes.size(); at += kAclEntry) {
        const std::uint32_t tag = littleEndian(bytes, at, 2);
        const bool writes = maskWrites && (littleEndian(bytes, at + 2, 2) & kAclWrite) != 0;
        const std::uint32_t id = littleEndian(bytes, at + 4, 4);
        // The system shows the mask in the mode's group bits. With mode 0664, a mask that writes
        // and an owning group that only reads, the write bit is cleared and 0644 remains.
        if (tag == kAclGroupObject)
            item.ownership.mode =
                (item.ownership.mode & ~std::uint32_t{S_IWGRP}) | (writes ? S_IWGRP : 0U);
        else if (tag == kAclUser && writes)
            item.listed.users.push_back(id);
        else if (tag == kAclGroup && writes)
            item.listed.groups.push_back(id);
    }
    return true;
}

} // namespace

void replaceAccountForTests(std::optional<Account> account) {
    replacedAccount() = account;
}

Account currentAccount() {
    if (replacedAccount())
        return *replacedAccount();
    Account account;
    // Set before the lookups: each early return below then gives the user without a private group,
    // and whatever a group can write is refused.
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
    // A group entry that does not fit its buffer fails here too, and leaves the account without a
    // private group.
    if (::getgrgid_r(user.pw_gid, &primary, groupBuffer.data(), groupBuffer.size(), &foundGroup) !=
            0 ||
        !foundGroup || std::strcmp(primary.gr_name, user.pw_name) != 0)
        return account;
    // This list holds the members added to the group. Accounts that have it as their primary group
    // need not appear in it, hence the scan of all accounts afterwards.
    for (char** member = primary.gr_mem; member && *member; ++member)
        if (std::strcmp(*member, user.pw_name) != 0)
            return account;
    if (isOthersPrimaryGroup(user.pw_gid, user.pw_name))
        return account;
    account.privateGroup = user.pw_gid;
    return account;
}

bool isGuarded(const Ownership& item, const Account& account) noexcept {
    return isGuarded(Examined{item, {}}, account);
}

bool isGuarded(const Examined& item, const Account& account) noexcept {
    const Ownership& owned = item.ownership;
    if (owned.owner != account.user && owned.owner != 0)
        return false;
    if ((owned.mode & S_IWOTH) != 0)
        return false;
    // An empty privateGroup equals no group number, not even 0.
    const auto isPrivate = [&account](std::uint32_t group) {
        return group == account.privateGroup;
    };
    const auto isUser = [&account](std::uint32_t user) {
        return user == account.user || user == 0;
    };
    // Empty lists pass, so an item without named writers is judged by its mode alone. Mode 0664
    // with group 1000 passes when 1000 is the private group, but not once the list also lets group
    // 1001 write.
    return ((owned.mode & S_IWGRP) == 0 || isPrivate(owned.group)) &&
           std::all_of(item.listed.users.begin(), item.listed.users.end(), isUser) &&
           std::all_of(item.listed.groups.begin(), item.listed.groups.end(), isPrivate);
}

std::optional<Examined> examine(int fd) {
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0)
        return std::nullopt;
    Examined item{{info.st_uid, info.st_gid, info.st_mode}, {}};
    // A link has no list of its own.
    if (S_ISLNK(info.st_mode))
        return item;
    // Comes after the mode is stored, because the list corrects the group's write bit in it.
    const std::optional<std::string> list = accessList(fd);
    if (!list || !applyAccessList(*list, item))
        return std::nullopt;
    return item;
}

bool isGuarded(const std::filesystem::path& path, const Account& account) {
    if (path.empty())
        return false;
    // O_PATH needs no read permission on the file itself. A failed open gives -1, which examine
    // answers with nothing.
    const int fd = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    const std::optional<Examined> item = examine(fd);
    if (fd >= 0)
        ::close(fd);
    return item && isGuarded(*item, account);
}

} // namespace quenmark::files

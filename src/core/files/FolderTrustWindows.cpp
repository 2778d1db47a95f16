// Windows has no mode bits: who may change a file or a folder is in its owner and its access
// control list. The user stands where the process token's user is; the local system, the
// administrators and the installer service stand where root does.
#include "FolderTrust.h"
#include "WindowsHandle.h"
#include "WindowsTrust.h"

#include <aclapi.h>
#include <sddl.h>
#include <vector>
#include <windows.h>

namespace quenmark::files {
namespace fs = std::filesystem;

namespace {

std::optional<Account>& replacedAccount() {
    static std::optional<Account> replaced;
    return replaced;
}

// The token's user, read once: the process does not change users.
PSID userSid() {
    static const std::vector<unsigned char> user = [] {
        std::vector<unsigned char> buffer;
        HANDLE token = nullptr;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
            return buffer;
        DWORD size = 0;
        ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
        buffer.resize(size);
        if (size == 0 || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size))
            buffer.clear();
        ::CloseHandle(token);
        return buffer;
    }();
    return user.empty() ? nullptr : reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid;
}

bool isUser(PSID sid) {
    // A test's replaced account is a stranger: the process's own files are then another's.
    const PSID user = userSid();
    return !replacedAccount() && user && ::EqualSid(sid, user);
}

bool isSystem(PSID sid) {
    // NT SERVICE\TrustedInstaller, which owns the system's own folders.
    static const std::vector<unsigned char> installer = [] {
        PSID converted = nullptr;
        std::vector<unsigned char> copy;
        if (::ConvertStringSidToSidW(
                L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464", &converted)) {
            const auto* bytes = static_cast<const unsigned char*>(converted);
            copy.assign(bytes, bytes + ::GetLengthSid(converted));
            ::LocalFree(converted);
        }
        return copy;
    }();
    return ::IsWellKnownSid(sid, WinLocalSystemSid) ||
           ::IsWellKnownSid(sid, WinBuiltinAdministratorsSid) ||
           (!installer.empty() && ::EqualSid(sid, const_cast<unsigned char*>(installer.data())));
}

bool isTrusted(PSID sid) {
    // OWNER RIGHTS speaks for the owner, who is judged on its own.
    return isUser(sid) || isSystem(sid) || ::IsWellKnownSid(sid, WinCreatorOwnerRightsSid);
}

constexpr ACCESS_MASK kAddsEntries = FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY;
constexpr ACCESS_MASK kChanges = FILE_WRITE_EA | FILE_DELETE_CHILD | FILE_WRITE_ATTRIBUTES |
                                 DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL |
                                 MAXIMUM_ALLOWED;

// Judges one open file or folder; nullopt for a reparse point or one that cannot be read.
std::optional<StepJudgement> judge(HANDLE handle) {
    if (isReparsePoint(handle))
        return std::nullopt;
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT,
                          OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                          &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return std::nullopt;
    StepJudgement judgement;
    judgement.ownerTrusted = owner && (isUser(owner) || isSystem(owner));
    judgement.others = othersReach(dacl);
    ::LocalFree(descriptor);
    return judgement;
}

} // namespace

Reach othersReach(const ACL* dacl) {
    if (!dacl)
        return Reach::Changes; // no list at all: everyone may do anything
    Reach reach = Reach::None;
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* entry = nullptr;
        if (!::GetAce(const_cast<ACL*>(dacl), index, &entry))
            return Reach::Changes;
        const auto* header = static_cast<const ACE_HEADER*>(entry);
        // Denials only take away, and an entry only for what the folder will hold later
        // does not apply to the folder itself.
        if ((header->AceFlags & INHERIT_ONLY_ACE) != 0 ||
            header->AceType == ACCESS_DENIED_ACE_TYPE || header->AceType == SYSTEM_AUDIT_ACE_TYPE ||
            header->AceType == SYSTEM_MANDATORY_LABEL_ACE_TYPE)
            continue;
        // Grants of other forms (objects, callbacks) are not read: taken as the widest.
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE)
            return Reach::Changes;
        const auto* allowed = static_cast<const ACCESS_ALLOWED_ACE*>(entry);
        auto* sid = const_cast<DWORD*>(&allowed->SidStart);
        if (isTrusted(sid))
            continue;
        if ((allowed->Mask & kChanges) != 0)
            return Reach::Changes;
        if ((allowed->Mask & kAddsEntries) != 0)
            reach = Reach::AddsEntries;
    }
    return reach;
}

HANDLE openForJudging(const wchar_t* path) {
    // Backup semantics open folders too; sharing everything keeps others' work undisturbed.
    return ::CreateFileW(path, READ_CONTROL | FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                         nullptr);
}

bool isReparsePoint(HANDLE handle) {
    FILE_ATTRIBUTE_TAG_INFO info{};
    return !::GetFileInformationByHandleEx(handle, FileAttributeTagInfo, &info, sizeof info) ||
           (info.FileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isOwnedByUser(HANDLE handle) {
    PSID owner = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetSecurityInfo(handle, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                          nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return false;
    const bool own = owner && isUser(owner);
    ::LocalFree(descriptor);
    return own;
}

void replaceAccountForTests(std::optional<Account> account) {
    replacedAccount() = account;
}

Account currentAccount() {
    // Windows names users by their security identifier, which Account does not hold: the
    // judgement reads the token itself.
    return replacedAccount().value_or(Account{});
}

bool isGuarded(const fs::path& path, const Account& /*account*/) {
    std::error_code error;
    const fs::path absolute = path.empty() ? path : fs::absolute(path, error).lexically_normal();
    if (error || absolute.empty() || !absolute.has_root_path())
        return false;
    // From the root down, every step judged on the handle of the folder itself: an entry
    // others may change, or a reparse point that could lead anywhere, ends the trust.
    std::vector<fs::path> steps{absolute.root_path()};
    for (const fs::path& part : absolute.relative_path())
        if (!part.empty()) // the empty name after a trailing separator
            steps.push_back(steps.back() / part);
    std::vector<StepJudgement> judged;
    for (const fs::path& step : steps) {
        const WindowsHandle handle(openForJudging(step.c_str()));
        const std::optional<StepJudgement> judgement =
            handle.valid() ? judge(handle.get()) : std::nullopt;
        if (!judgement)
            return false;
        judged.push_back(*judgement);
    }
    return isGuardedPath(judged);
}

bool isGuardedPath(const std::vector<StepJudgement>& steps) {
    Reach above = Reach::None;
    for (const StepJudgement& step : steps) {
        if (!step.ownerTrusted || above == Reach::Changes)
            return false;
        above = step.others;
    }
    return !steps.empty() && above == Reach::None;
}

} // namespace quenmark::files

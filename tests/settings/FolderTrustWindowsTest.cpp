// Who may change a folder on Windows: its owner and its access control list.
#include "AccessListsWindows.h"
#include "FolderTrust.h"
#include "WindowsTrust.h"
#include "testing/TempFolder.h"

#include <aclapi.h>
#include <cstddef>
#include <gtest/gtest.h>
#include <optional>
#include <sddl.h>
#include <string>
#include <vector>
#include <windows.h>

namespace quenmark::files {
namespace {

namespace fs = std::filesystem;
using quenmark::testing::letEveryoneChange;
using quenmark::testing::TempFolderTest;
using quenmark::testing::userSidText;

// Text that does not parse gives no value, which equals no Reach, so a mistyped case fails instead
// of passing as Reach::None.
std::optional<Reach> reachOf(const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                                &descriptor, nullptr))
        return std::nullopt;
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    // A descriptor without a list is judged as a null list, open to everyone, while "D:" holds a
    // list with no entries, which grants nothing. The list lies inside the descriptor's memory, so
    // it must be judged before the descriptor is freed.
    const Reach reach = othersReach(present ? dacl : nullptr);
    ::LocalFree(descriptor);
    return reach;
}

TEST(OthersReach, ReadsWhoElseMayChangeOrAddEntries) {
    // The lists name the account that runs the test, so its full access has to count as the user's
    // own and not as another's.
    const std::wstring user = userSidText();
    // In the drive root's list, the wide grant to AU carries the IO flag: it is only handed down
    // to what is made below and does not apply to the folder itself. That leaves AU's second
    // entry, adding folders, hence AddsEntries. Entries marked ID were inherited but do apply to
    // the folder, so they count in the next case and give Changes.
    const struct {
        const char* what;
        std::wstring sddl;
        Reach reach;
    } cases[] = {
        {"a profile folder", L"D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + user + L")",
         Reach::None},
        {"read and run for everyone", L"D:(A;;FA;;;" + user + L")(A;;0x1200a9;;;WD)", Reach::None},
        {"a system drive's root: signed-in users add folders, Modify only below",
         L"D:PAI(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICI;0x1200a9;;;BU)"
         L"(A;OICIIO;SDGXGWGR;;;AU)(A;;0x4;;;AU)",
         Reach::AddsEntries},
        {"a folder made under it: Modify inherited",
         L"D:AI(A;ID;FA;;;BA)(A;ID;FA;;;SY)(A;ID;0x1301bf;;;AU)(A;OICIID;0x1200a9;;;BU)",
         Reach::Changes},
        {"users may add files", L"D:(A;;FA;;;" + user + L")(A;;0x2;;;BU)", Reach::AddsEntries},
        {"another may delete in it", L"D:(A;;FA;;;" + user + L")(A;;0x40;;;BG)", Reach::Changes},
        {"another may change its list", L"D:(A;;WD;;;WD)", Reach::Changes},
        {"another holds generic write", L"D:(A;;GW;;;AU)", Reach::Changes},
        {"an empty list: no one", L"D:", Reach::None},
        {"denials take nothing away from the judgement", L"D:(D;;FA;;;WD)(A;;FA;;;SY)",
         Reach::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reachOf(c.sddl), c.reach);
    }
    // No list at all: everyone may do anything. NOTE: wine reads "D:NO_ACCESS_CONTROL" as an
    // empty list, so the null list is given as it is.
    EXPECT_EQ(othersReach(nullptr), Reach::Changes);
}

TEST(OthersReach, TakesAGrantOfAnotherFormAsTheWidest) {
    // A conditional grant, even to the system alone: its condition is not read.
    PSID system = nullptr;
    // This is the account written SY in the lists above, where its plain full grant gives
    // Reach::None. Changes at the end can therefore come only from the form of the entry, not from
    // whom it names.
    ASSERT_TRUE(::ConvertStringSidToSidW(L"S-1-5-18", &system));
    // A SID varies in length and the structure declares only its first DWORD, so the entry is
    // built in a larger buffer, aligned for the structure laid over it.
    alignas(DWORD) unsigned char entry[64] = {};
    auto* grant = reinterpret_cast<ACCESS_ALLOWED_CALLBACK_ACE*>(entry);
    const DWORD sidSize = ::GetLengthSid(system);
    grant->Header.AceType = ACCESS_ALLOWED_CALLBACK_ACE_TYPE;
    // The SID starts at SidStart, so the size is counted from that offset; sizeof would count the
    // first DWORD twice. Entry sizes must be multiples of four: here 8 bytes of header and mask
    // plus a 12-byte SID make 20, and the rounding adds nothing.
    grant->Header.AceSize =
        static_cast<WORD>(offsetof(ACCESS_ALLOWED_CALLBACK_ACE, SidStart) + ((sidSize + 3) & ~3UL));
    // The right itself is harmless, reading only, so the mask does not explain the result either.
    grant->Mask = FILE_READ_DATA;
    ::CopySid(sidSize, &grant->SidStart, system);
    ::LocalFree(system);
    alignas(DWORD) unsigned char buffer[256];
    auto* acl = reinterpret_cast<ACL*>(buffer);
    ASSERT_TRUE(::InitializeAcl(acl, sizeof buffer, ACL_REVISION));
    // MAXDWORD as the position appends the entry. AddAce copies it into the list, so both buffers
    // need only last until the end of the test.
    ASSERT_TRUE(::AddAce(acl, ACL_REVISION, MAXDWORD, entry, grant->Header.AceSize));
    EXPECT_EQ(othersReach(acl), Reach::Changes);
}

// Steps run from the root down to the folder asked about. Each needs a trusted owner and none may
// be open to changes; entries added by others are tolerated on every step but the last. So
// {addedTo, own, own} passes and {addedTo, addedTo} does not, and an empty path is refused.
TEST(GuardedPath, FoldersOthersMayOnlyAddToAreTrustedOnTheWayAlone) {
    const StepJudgement own{true, Reach::None};
    const StepJudgement addedTo{true, Reach::AddsEntries}; // a system drive's root
    const StepJudgement changed{true, Reach::Changes};
    const StepJudgement strangers{false, Reach::None};
    const struct {
        const char* what;
        std::vector<StepJudgement> steps;
        bool guarded;
    } cases[] = {
        {"a profile folder below the drive's root", {addedTo, own, own}, true},
        {"the root alone, the user's own", {own}, true},
        {"a folder others may add to, at the end", {addedTo, addedTo}, false},
        {"a folder others may change, above", {own, changed, own}, false},
        {"a folder others may change, at the end", {own, changed}, false},
        {"a stranger's folder below a root others may add to", {addedTo, strangers}, false},
        {"a stranger's folder anywhere", {own, strangers, own}, false},
        {"nothing", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(isGuardedPath(c.steps), c.guarded);
    }
}

class FolderTrustWindowsTest : public TempFolderTest {
protected:
    void TearDown() override { replaceAccountForTests(std::nullopt); }
};

TEST_F(FolderTrustWindowsTest, TrustsWhatOnlyTheUserAndTheSystemCanChange) {
    const fs::path own = dir_ / "own";
    const fs::path shared = dir_ / "shared";
    fs::create_directories(own / "inner");
    fs::create_directories(shared / "inner");
    writeFile(own / "module.dll", "code");
    writeFile(own / "shared.dll", "code");
    letEveryoneChange(shared);
    // The file is opened to everyone while its folder stays closed, so the case for it passes only
    // if the file's own list is judged too.
    letEveryoneChange(own / "shared.dll");
    const Account account = currentAccount();
    // Spelling must not matter: a trailing separator, "." and ".." lead to the same answers as the
    // plain paths. A path that does not exist and an empty one both count as not guarded.
    const struct {
        fs::path path;
        bool guarded;
    } cases[] = {
        {own, true},
        {own / "inner", true},
        {own / "inner" / "", true},
        {own / "module.dll", true},
        {own / "." / "inner" / ".." / "module.dll", true},
        {shared, false},
        {shared / "inner", false}, // through a folder others may change
        {own / "shared.dll", false},
        {own / "missing", false},
        {fs::path(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        EXPECT_EQ(isGuarded(c.path, account), c.guarded);
    }
}

TEST_F(FolderTrustWindowsTest, AFolderOfAnotherUserIsNotTrusted) {
    fs::create_directories(dir_ / "folder");
    // The folder first has to pass for the real account. Otherwise the refusal below could come
    // from the temporary folder's own access list and would prove nothing about the owner.
    ASSERT_TRUE(isGuarded(dir_ / "folder", currentAccount()));
    // The process's own folders become a stranger's.
    replaceAccountForTests(Account{});
    EXPECT_FALSE(isGuarded(dir_ / "folder", currentAccount()));
}

} // namespace
} // namespace quenmark::files

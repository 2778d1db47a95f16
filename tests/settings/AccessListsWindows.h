#pragma once
// Access control lists for the Windows tests, written in Windows' own security descriptor
// language (SDDL), which the system parses.
#include <aclapi.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sddl.h>
#include <string>
#include <windows.h>

namespace quenmark::testing {

// The process token's user, as SDDL writes it.
inline std::wstring userSidText() {
    HANDLE token = nullptr;
    EXPECT_TRUE(::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token));
    alignas(TOKEN_USER) unsigned char buffer[256];
    DWORD size = 0;
    EXPECT_TRUE(::GetTokenInformation(token, TokenUser, buffer, sizeof buffer, &size));
    ::CloseHandle(token);
    LPWSTR text = nullptr;
    EXPECT_TRUE(::ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer)->User.Sid, &text));
    std::wstring result = text ? text : L"";
    ::LocalFree(text);
    return result;
}

// Gives `item` the access control list `sddl` ("D:..."). NOTE: wine keeps only what the Unix
// mode bits can say.
inline void setAccessList(const std::filesystem::path& item, const std::wstring& sddl) {
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
        sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr));
    BOOL present = FALSE;
    BOOL defaulted = FALSE;
    PACL dacl = nullptr;
    ::GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted);
    EXPECT_EQ(::SetNamedSecurityInfoW(const_cast<wchar_t*>(item.c_str()), SE_FILE_OBJECT,
                                      DACL_SECURITY_INFORMATION, nullptr, nullptr, dacl, nullptr),
              static_cast<DWORD>(ERROR_SUCCESS));
    ::LocalFree(descriptor);
}

// Lets everyone change `item` and what it holds, as a folder right under C:\ lets every
// signed-in user.
inline void letEveryoneChange(const std::filesystem::path& item) {
    setAccessList(item,
                  L"D:(A;OICI;FA;;;SY)(A;OICI;FA;;;" + userSidText() + L")(A;OICI;0x1301bf;;;WD)");
}

} // namespace quenmark::testing

// The code page held to glibc's own CP1252 converter, every byte and every code point, both ways.
#include "Windows1252.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <iconv.h>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace quenmark::book;

// The bytes the code page leaves undefined, which glibc refuses: this program reads each as
// U+FFFD and writes none of them.
constexpr std::array<unsigned char, 5> kUndefined{0x81, 0x8D, 0x8F, 0x90, 0x9D};
constexpr char32_t kReplacement = 0xFFFD;

class Converter {
public:
    Converter(const char* to, const char* from) : cd_(::iconv_open(to, from)) {}
    ~Converter() {
        if (valid())
            ::iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return reinterpret_cast<std::intptr_t>(cd_) != -1; }

    // The whole input converted, or nothing when the converter refuses any of it.
    std::optional<std::string> operator()(std::string_view input) const {
        ::iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        std::string in(input);
        std::array<char, 16> out{};
        char* inAt = in.data();
        std::size_t inLeft = in.size();
        char* outAt = out.data();
        std::size_t outLeft = out.size();
        if (::iconv(cd_, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1))
            return std::nullopt;
        return std::string(out.data(), outAt);
    }

private:
    iconv_t cd_;
};

std::string utf32(char32_t codePoint) {
    std::string bytes(4, '\0');
    for (std::size_t k = 0; k < 4; ++k)
        bytes[k] = static_cast<char>((codePoint >> (8 * k)) & 0xFFu);
    return bytes;
}

char32_t fromUtf32(const std::string& bytes) {
    char32_t codePoint = 0;
    for (std::size_t k = 4; k-- > 0;)
        codePoint = (codePoint << 8) | static_cast<unsigned char>(bytes[k]);
    return codePoint;
}

// Collects what differs, so that one wrong entry reads as one line and not a flood.
class Differences {
public:
    void add(const std::string& what) {
        ++count_;
        if (shown_.size() < 10)
            shown_.push_back(what);
    }
    ::testing::AssertionResult none() const {
        if (count_ == 0)
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << count_ << " differ, first:";
        for (const auto& line : shown_)
            failure << "\n  " << line;
        return failure;
    }

private:
    std::size_t count_ = 0;
    std::vector<std::string> shown_;
};

std::string hex(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), kDigits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

TEST(Windows1252Oracle, EveryByteReadsAsGlibcReadsIt) {
    const Converter toUtf8("UTF-8", "CP1252");
    const Converter toUtf32("UTF-32LE", "CP1252");
    ASSERT_TRUE(toUtf8.valid() && toUtf32.valid()) << "glibc has no CP1252 converter";
    Differences differences;
    std::vector<unsigned char> refused;
    for (unsigned byte = 0; byte < 0x100; ++byte) {
        const std::string one(1, static_cast<char>(byte));
        const std::optional<std::string> utf8 = toUtf8(one);
        const std::optional<std::string> wide = toUtf32(one);
        if (!utf8 || !wide) {
            refused.push_back(static_cast<unsigned char>(byte));
            continue;
        }
        const char32_t codePoint = fromUtf32(*wide);
        if (windows1252CodePoint(static_cast<unsigned char>(byte)) != codePoint)
            differences.add(hex(byte) + " reads as " +
                            hex(windows1252CodePoint(static_cast<unsigned char>(byte))) +
                            ", glibc " + hex(codePoint));
        if (windows1252ToUtf8(one) != *utf8)
            differences.add(hex(byte) + " has other UTF-8 than glibc's");
    }
    EXPECT_TRUE(differences.none());
    EXPECT_TRUE(std::equal(refused.begin(), refused.end(), kUndefined.begin(), kUndefined.end()))
        << refused.size() << " bytes refused by glibc";

    const Converter replacement("UTF-8", "UTF-32LE");
    for (const unsigned char byte : kUndefined) {
        EXPECT_EQ(windows1252CodePoint(byte), kReplacement) << hex(byte);
        EXPECT_EQ(windows1252ToUtf8(std::string(1, static_cast<char>(byte))),
                  replacement(utf32(kReplacement)))
            << hex(byte);
    }
}

// Each code point goes in as glibc writes its UTF-8, so the test shares no UTF-8 code with
// the program.
TEST(Windows1252Oracle, EveryCodePointIsWrittenAsGlibcWritesIt) {
    const Converter toCp1252("CP1252", "UTF-32LE");
    const Converter toUtf8("UTF-8", "UTF-32LE");
    ASSERT_TRUE(toCp1252.valid() && toUtf8.valid()) << "glibc has no CP1252 converter";
    Differences differences;
    for (char32_t codePoint = 0; codePoint <= 0x10FFFF; ++codePoint) {
        if (codePoint >= 0xD800 && codePoint <= 0xDFFF)
            continue; // no character, no UTF-8
        const std::string wide = utf32(codePoint);
        const std::optional<std::string> utf8 = toUtf8(wide);
        std::optional<std::string> expected = toCp1252(wide);
        // NOTE: glibc drops the tag characters U+E0000-U+E007F without a word; the code page
        // holds them no more than any other character it lacks.
        if (expected && expected->empty())
            expected.reset();
        if (!utf8) {
            differences.add(hex(codePoint) + " has no UTF-8 in glibc");
            continue;
        }
        const std::optional<unsigned char> byte = windows1252Byte(codePoint);
        if (expected ? byte != static_cast<unsigned char>(expected->at(0)) : byte.has_value())
            differences.add(
                hex(codePoint) + " becomes " + (byte ? hex(*byte) : "nothing") + ", glibc " +
                (expected ? hex(static_cast<unsigned char>(expected->at(0))) : "nothing"));
        if (utf8ToWindows1252(*utf8) != expected.value_or("?"))
            differences.add(hex(codePoint) + " is written otherwise from UTF-8");
    }
    EXPECT_TRUE(differences.none());
}

} // namespace

/*
 * Hands out one shared table of system calls, changeable through the returned reference, with the
 * name generator defined here among them.
 */
#include "FileCalls.h"

#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/random.h>
#include <unistd.h>

namespace quenmark::files {

std::string randomNamePart() {
    std::uint64_t bits = 0;
    // Fails rather than waits while the kernel's pool is unseeded; two 32-bit draws then fill the
    // value.
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        std::random_device device;
        bits = (std::uint64_t{device()} << 32) ^ device();
    }
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(16, '0');
    for (char& digit : text) {
        // Takes the lowest four bits first: 0x2f gives "f2", then zeros.
        digit = kDigits[bits & 0xFu];
        bits >>= 4;
    }
    return text;
}

FileCalls& fileCalls() {
    static FileCalls calls{::pread,    ::write,           ::fsync,       ::close,
                           ::renameat, ::posix_fallocate, randomNamePart};
    return calls;
}

} // namespace quenmark::files

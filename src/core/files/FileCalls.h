#pragma once
// The system calls through which a rewrite reads the rest of a long file, reserves room, writes
// and syncs, and the random part of its temporary names. The program uses the system's own;
// tests put failing or colliding ones in their place to reach the paths the system rarely takes.
#include <cstddef>
#include <string>
#include <sys/types.h>

namespace quenmark::files {

struct FileCalls {
    ssize_t (*pread)(int fd, void* bytes, std::size_t count, off_t offset);
    ssize_t (*write)(int fd, const void* bytes, std::size_t count);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*renameat)(int fromFolder, const char* from, int toFolder, const char* to);
    // As posix_fallocate: 0, or the error number.
    int (*fallocate)(int fd, off_t offset, off_t length);
    std::string (*randomName)();
};

FileCalls& fileCalls();

// 16 lowercase hexadecimal digits from the system's random source.
std::string randomNamePart();

} // namespace quenmark::files

#pragma once
// Counts the process's open descriptors around work on files, so that a test sees any the
// work leaves open, whichever way it ends.
#include <filesystem>
#include <functional>
#include <string>

namespace quenmark::files {

// As the kernel lists them; the listing's own descriptor counts each time alike.
inline std::size_t openDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

// What `work` says, followed by how many descriptors it left open, if any.
inline std::string closingAll(const std::function<std::string()>& work) {
    const std::size_t before = openDescriptors();
    std::string said = work();
    const std::size_t after = openDescriptors();
    if (after != before)
        said += " (descriptors left open: " + std::to_string(after - before) + ")";
    return said;
}

} // namespace quenmark::files

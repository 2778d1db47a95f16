/*
 * Spells the command list out as strings, in enumerator order, so that a command's value indexes
 * its own name.
 */
#include "Commands.h"

#include <cstddef>
#include <iterator>

namespace quenmark::ui {

namespace {

constexpr const char* kNames[] = {
#define QUENMARK_COMMAND_NAME(name) #name,
    QUENMARK_COMMANDS(QUENMARK_COMMAND_NAME)
#undef QUENMARK_COMMAND_NAME
};

static_assert(std::size(kNames) == kCommandCount);

} // namespace

const char* commandName(Command command) {
    return kNames[static_cast<std::size_t>(command)];
}

} // namespace quenmark::ui

#pragma once
// What the reader needs of the window: a display, a timer and a way to ask.
// The window implements these; tests use fakes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenmark::reader {

class Display {
public:
    virtual ~Display() = default;
    virtual void clear() = 0;
    virtual void beginUpdate() = 0;
    virtual void endUpdate() = 0;
    // One Windows-1252 line; the display adds the line break.
    virtual void appendLine(std::string_view line) = 0;
    // Characters of the whole text, each line break counted as two.
    virtual int textLength() const = 0;
};

class FlashTimer {
public:
    virtual ~FlashTimer() = default;
    virtual bool isActive() const = 0;
    // Starts with the interval the timer already has.
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual std::uint32_t interval() const = 0;
    virtual void setInterval(std::uint32_t milliseconds) = 0;
};

class Prompter {
public:
    virtual ~Prompter() = default;
    // The one-line prompt: the edited text on OK, nothing on Cancel.
    virtual std::optional<std::string> askLine(std::string_view caption, std::string_view label,
                                               std::string_view initialText) = 0;
};

} // namespace quenmark::reader

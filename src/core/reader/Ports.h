#pragma once
// What the reader needs of the window: a display, a timer and a way to ask.
// The window implements these; tests use fakes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace quenmark::reader {

// Where the caret goes when a text is shown. Either way the view opens at the first line.
enum class CaretAt { End, Start };

struct Placement {
    CaretAt caret = CaretAt::End;
    bool operator==(const Placement&) const = default;
};

class Display {
public:
    virtual ~Display() = default;
    // Replaces the whole text with these Windows-1252 lines, each followed by a line break
    // that the display adds.
    virtual void showLines(std::span<const std::string_view> lines, Placement placement) = 0;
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

/*
 * Stands in for the reader's display, flash timer and prompts without a window, a clock or a user.
 * Each fake keeps what it was told in public fields, which a test sets beforehand or reads
 * afterwards.
 */
#pragma once
#include "Ports.h"

#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quenmark::reader::testing {

struct FakeDisplay : Display {
    std::vector<std::string> lines;
    Placement placement; // of the last text shown
    void showLines(std::span<const std::string_view> shown, Placement where) override {
        // Copies the text, since the views may not outlive the call.
        lines.assign(shown.begin(), shown.end());
        placement = where;
    }
    int textLength() const override {
        int length = 0;
        // Each line counts 2 extra, the last one included: "ab" and "cde" give 4 + 5 = 9.
        for (const auto& line : lines)
            length += static_cast<int>(line.size()) + 2;
        return length;
    }
};

struct FakeTimer : FlashTimer {
    bool active = false;
    std::uint32_t ms = 1000;
    int restarts = 0;
    bool isActive() const override { return active; }
    void start() override { active = true; }
    void stop() override { active = false; }
    std::uint32_t interval() const override { return ms; }
    void setInterval(std::uint32_t milliseconds) override {
        // Compared before `ms` changes, so only a new value counts: from 1000, setting 500 twice
        // adds one restart.
        if (milliseconds != ms)
            ++restarts;
        ms = milliseconds;
    }
};

// Answers prompts from a script; an empty optional is Cancel.
struct ScriptedPrompter : Prompter {
    struct Asked {
        std::string caption, label, initial;
    };
    std::deque<std::optional<std::string>> answers;
    std::vector<Asked> asked;
    std::optional<std::string> askLine(std::string_view caption, std::string_view label,
                                       std::string_view initial) override {
        // Recorded before the answer is looked up, so a cancelled prompt is listed too.
        asked.push_back({std::string(caption), std::string(label), std::string(initial)});
        if (answers.empty())
            return std::nullopt;
        // A copy, because pop_front destroys the element.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

} // namespace quenmark::reader::testing

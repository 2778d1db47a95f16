/*
 * Moves one reading position through the book and shows the verse it lands on: the moves here
 * change the position first and then go through showCurrentVerse. Flash mode has no flag of its
 * own, as it lasts exactly while the timer is active. A tick steps forward without stopping it,
 * and each verse shown meanwhile sets the interval anew.
 */
#include "Reader.h"

#include "BookText.h"
#include "IntegerText.h"
#include "VirtualKeyCodes.h"

#include <string>
#include <string_view>

namespace quenmark::reader {

Reader::Reader(Display& display, FlashTimer& timer) : display_(display), timer_(timer) {}

void Reader::showCurrentVerse() {
    const std::string line = book::verseDisplayLine(position_.chapter, position_.verse);
    const std::string_view lines[] = {line};
    display_.showLines(lines, {CaretAt::End});
    // The interval comes from the length of the displayed text, so the new verse must be shown
    // first.
    if (flashOn())
        retimeFlash();
}

void Reader::nextVerse(NextSender sender) {
    if (sender == NextSender::NextCommand && flashOn())
        stopFlash();
    if (position_.verse < book::verseCount(position_.chapter) - 1) {
        ++position_.verse;
    } else {
        position_.chapter = (position_.chapter + 1) % book::kChapterCount;
        position_.verse = 0;
    }
    showCurrentVerse();
}

void Reader::previousVerse() {
    if (flashOn())
        stopFlash();
    if (position_.verse <= 0) {
        // Adding the count less one keeps the remainder from going negative, so chapter 0 steps
        // back to the last chapter.
        position_.chapter = (position_.chapter + book::kChapterCount - 1) % book::kChapterCount;
        position_.verse = book::verseCount(position_.chapter) - 1;
    } else {
        --position_.verse;
    }
    showCurrentVerse();
}

void Reader::firstVerse() {
    jumpTo({0, 0});
}

void Reader::lastVerse() {
    const int lastChapter = book::kChapterCount - 1;
    jumpTo({lastChapter, book::verseCount(lastChapter) - 1});
}

void Reader::randomVerse() {
    if (flashOn())
        stopFlash();
    // The chapter is drawn first because its verse count sets the range of the second draw.
    position_.chapter = random_.draw() % book::kChapterCount;
    position_.verse = random_.draw() % book::verseCount(position_.chapter);
    showCurrentVerse();
}

void Reader::stopFlash() {
    timer_.stop();
}

void Reader::flashCommand(Prompter& prompter) {
    if (flashOn()) {
        stopFlash();
        return;
    }
    // Offered in the prompt, and taken for what does not read as a number.
    constexpr std::int32_t kSuggestedSpeed = 31;
    const auto entered =
        prompter.askLine("Flash interval", "Speed", settings::formatInteger(kSuggestedSpeed));
    if (!entered)
        return;
    flashSpeed_ = settings::convertInteger(*entered, kSuggestedSpeed);
    // A speed of 0 would make every interval 0.
    if (flashSpeed_ == 0)
        flashSpeed_ = 1;
    // The first wait uses the timer's old interval; the speed just entered counts from the next
    // verse shown.
    timer_.start();
}

void Reader::flashTick() {
    nextVerse(NextSender::Window);
}

void Reader::retimeFlash() {
    if (!flashOn())
        return;
    // The product wraps like a 32-bit multiplication and is taken as unsigned.
    const auto length = static_cast<std::uint32_t>(display_.textLength());
    const auto speed = static_cast<std::uint32_t>(flashSpeed_);
    // For example, 100 characters at speed 31 give 3100 ms, and at speed -1 they give 4294967196
    // ms.
    timer_.setInterval(length * speed);
}

void Reader::keyDown(int key) {
    switch (key) {
    case vk::Enter:
    case vk::Space:
    case vk::PageDown:
        nextVerse(NextSender::Window);
        break;
    case vk::PageUp:
        previousVerse();
        break;
    case vk::End:
        lastVerse();
        break;
    case vk::Home:
        firstVerse();
        break;
    default:
        break;
    }
    // Navigation keys fill a slot too, so Space, 2, 5 names no verse, while 2, 0, 5 asks for the
    // fifth verse of the second chapter.
    if (const auto keys = keyBuffer_.push(key))
        if (const auto target = decodeKeys(*keys))
            jumpTo(*target);
}

void Reader::selectVerseCommand(Prompter& prompter) {
    if (flashOn())
        stopFlash();
    const auto entered = prompter.askLine("Select Verse", "Verse", "I,1");
    if (!entered)
        return;
    if (const auto target = parseVerseReference(*entered))
        jumpTo(*target);
}

void Reader::jumpTo(Position position) {
    position_ = position;
    showCurrentVerse();
}

} // namespace quenmark::reader

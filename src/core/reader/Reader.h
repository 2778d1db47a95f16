#pragma once
// The reading position and everything that moves it.
#include "Ports.h"
#include "Position.h"
#include "Random.h"
#include "VerseEntry.h"

#include <cstdint>

namespace quenmark::reader {

// Who asked for the next verse: a Next command ends flash mode, the timer and
// the keys do not.
enum class NextSender { NextCommand, Window };

class Reader {
public:
    Reader(Display& display, FlashTimer& timer);

    Position position() const { return position_; }
    void setPosition(Position position) { position_ = position; }
    std::int32_t flashSpeed() const { return flashSpeed_; }
    Random& random() { return random_; }
    KeyBuffer& keyBuffer() { return keyBuffer_; }

    void showCurrentVerse();
    void nextVerse(NextSender sender);
    void previousVerse();
    void firstVerse();
    void lastVerse();
    void randomVerse();

    bool flashOn() const { return timer_.isActive(); }
    void stopFlash();
    void flashCommand(Prompter& prompter);
    void flashTick();
    void retimeFlash();

    // A key-down that reached the window's key handler (virtual-key code).
    void keyDown(int key);
    void selectVerseCommand(Prompter& prompter);

private:
    void jumpTo(Position position);

    Display& display_;
    FlashTimer& timer_;
    Position position_;
    std::int32_t flashSpeed_ = 0;
    Random random_;
    KeyBuffer keyBuffer_;
};

} // namespace quenmark::reader

#include "SoakInput.h"

#include <random>
#include <sstream>

namespace e2e {

namespace {

constexpr int kEscape = 0x01;
constexpr int kFirstRateKey = 0x02;  // keys 1 to 4

class SoakPlayer {
public:
    SoakPlayer(std::uint32_t seed, int frames) : random_(seed), frames_(frames) {}

    std::string Play() {
        while (frame_ < frames_) Act();
        return script_.str();
    }

private:
    // mt19937's raw numbers are the same everywhere, unlike the library's distributions.
    int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
    // Mostly inside the 640 x 480 window, at times up to 200 pixels outside it.
    void MoveAnywhere(int at, bool outside) {
        if (outside) Emit(at, "move " + std::to_string(Below(1040) - 200) + " " + std::to_string(Below(880) - 200));
        else Emit(at, "move " + std::to_string(Below(640)) + " " + std::to_string(Below(480)));
    }
    void Emit(int at, const std::string& command) {
        if (at < frames_) script_ << at << ' ' << command << '\n';
    }
    void Tap(int at, int key) {
        Emit(at, "keydown " + std::to_string(key));
        Emit(at + 1 + Below(3), "keyup " + std::to_string(key));
    }

    void Act() {
        const int kind = Below(20);
        if (kind < 7) {
            MoveAnywhere(frame_, false);
            frame_ += 1 + Below(8);
        } else if (kind < 10) {  // a click, now and then a double click
            MoveAnywhere(frame_, false);
            Emit(frame_ + 1, Below(4) == 0 ? "dclick left" : "press left");
            Emit(frame_ + 2 + Below(3), "release left");
            frame_ += 6;
        } else if (kind < 13) {  // a hold or a drag, which may leave the window and come back
            const int length = 5 + Below(120);
            Emit(frame_, "press left");
            for (int step = 0; step < length; step += 1 + Below(10)) MoveAnywhere(frame_ + step, Below(3) == 0);
            Emit(frame_ + length, "release left");
            frame_ += length + 1;
        } else if (kind < 14) {
            Emit(frame_, "press right");
            Emit(frame_ + 1 + Below(3), "release right");
            frame_ += 5;
        } else if (kind < 16) {  // Esc, usually tapped again soon to go back to play
            Tap(frame_, kEscape);
            if (Below(4) != 0) Tap(frame_ + 5 + Below(60), kEscape);
            frame_ += 70;
        } else if (kind < 17) {
            Tap(frame_, kFirstRateKey + Below(4));
            frame_ += 4;
        } else if (kind < 19) {
            MoveAnywhere(frame_, true);
            frame_ += 1 + Below(20);
        } else {
            frame_ += Below(120);
        }
    }

    std::mt19937 random_;
    int frames_;
    int frame_ = 0;
    std::ostringstream script_;
};

}  // namespace

std::string SoakInputScript(std::uint32_t seed, int frames) { return SoakPlayer(seed, frames).Play(); }

}  // namespace e2e

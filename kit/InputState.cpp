/*
 * InputState collects what the backend reports between refreshes: the cursor, button presses and
 * releases, the wheel, and key changes. Refresh then turns all of it into one mouse block and one
 * key buffer for the frame. The game reads that block through Mouse and drains the buffer with
 * NextKey. Events that arrive after a Refresh show only at the next Refresh.
 */
#include "InputState.h"

namespace kit {

void InputState::MoveTo(int x, int y) {
    x_ = x;
    y_ = y;
}

// pressedSince keeps the press until Refresh, even if ButtonUp comes first.
void InputState::ButtonDown(MouseButton button, bool doubleClick) {
    Button& b = buttons_[static_cast<int>(button)];
    b.down = true;
    b.pressedSince = true;
    if (doubleClick) b.doubleSince = true;
}

void InputState::ButtonUp(MouseButton button) { buttons_[static_cast<int>(button)].down = false; }

void InputState::Wheel(int delta) { wheel_ += delta; }

// keys_ changes even when the buffer is full, so KeyDown stays right when events are lost.
void InputState::Key(int code, bool pressed) {
    if (code < 1 || code > 255) return;
    keys_[code] = pressed;
    if (pending_.size() < kKeyBufferSize) pending_.push_back({code, pressed});
}

void InputState::ReleaseAll() {
    keys_.fill(false);
    for (Button& b : buttons_) b.down = false;
}

void InputState::Refresh() {
    block_.x = x_;
    block_.y = y_;
    block_.w = wheel_;
    // Movement since the previous refresh: from (10, 20) to (15, 18) gives mx 5 and my -2.
    block_.mx = x_ - refreshedX_;
    block_.my = y_ - refreshedY_;
    refreshedX_ = x_;
    refreshedY_ = y_;

    bool* clicks[] = {&block_.click_l, &block_.click_r, &block_.click_w};
    bool* doubles[] = {&block_.dclick_l, &block_.dclick_r, &block_.dclick_w};
    std::int32_t* states[] = {&block_.st_l, &block_.st_r, &block_.st_w};
    for (int i = 0; i < 3; ++i) {
        Button& b = buttons_[i];
        // A press released again before this refresh still counts as a press of this frame.
        const bool click = b.down || b.pressedSince;
        *states[i] = click ? (b.clicked ? MOUSE_HOLD : MOUSE_PUSH) : (b.clicked ? MOUSE_PULL : MOUSE_FREE);
        *clicks[i] = click;
        *doubles[i] = b.doubleSince;
        b.clicked = click;
        b.pressedSince = false;
        b.doubleSince = false;
    }

    // Swapping reuses the old buffer's storage. Events the game left unread last frame are
    // dropped.
    frameKeys_.swap(pending_);
    pending_.clear();
    nextKey_ = 0;
}

bool InputState::NextKey(KeyEvent& out) {
    if (nextKey_ >= frameKeys_.size()) return false;
    out = frameKeys_[nextKey_++];
    return true;
}

// Skips the rest of this frame's buffer. Key events that came in since Refresh wait for the next
// one.
void InputState::ClearKeys() { nextKey_ = frameKeys_.size(); }

bool InputState::KeyDown(int code) const { return code >= 1 && code <= 255 && keys_[code]; }

}  // namespace kit

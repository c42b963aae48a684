// The headless platform: scripted input, a virtual clock, counted and captured frames.

#include "Backend.h"
#include "FrameHash.h"
#include "Headless.h"
#include "KitCore.h"
#include "PngWriter.h"
#include "Trace.h"
#include "render/DrawLog.h"
#include "render/Raster.h"
#include "formats/TextConv.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace kit {

namespace {

class HeadlessBackend final : public Backend {
public:
    // The shading switch is process-wide, so every headless kit sets it, the default one too.
    explicit HeadlessBackend(headless::Settings settings) : settings_(std::move(settings)) {
        SetPixelsDrawn(settings_.drawPixels);
        if (settings_.captureQuads && !settings_.captureDir.empty()) EnableDrawLog(true);
    }

    bool IsHeadless() const override { return true; }

    bool OpenWindow(const WindowSettings& window, std::string& /*error*/) override {
        LogCaption(window.caption);
        return true;
    }
    // Nothing more is presented: the hashes still buffered are written and checked, so the
    // run's status counts them.
    void CloseWindow() override { FlushHashLog(); }
    bool StartDevice(bool /*withInput*/) override { return true; }
    void StopDevice() override { FlushHashLog(); }

    std::int64_t Now() override { return now_; }
    void SleepUntil(std::int64_t deadline) override {
        if (deadline > now_) now_ = deadline;
    }

    void Pump(std::int64_t frame, InputState& input) override {
        // A frame pumped again is the window waiting while inactive: one wait is over.
        const bool again = frame == lastFrame_;
        if (again && inactiveWaits_ > 0) --inactiveWaits_;
        lastFrame_ = frame;
        for (;;) {
            const auto& events = PartEvents();
            while (next_ < events.size() && events[next_].frame <= frame - partStart_) Apply(events[next_++], input);
            if (!captionCame_) break;
            // The wait is over: the next part starts in this frame, with the button let go.
            if (clickDown_) input.ButtonUp(MouseButton::Left);
            clickDown_ = captionCame_ = false;
            partStart_ = frame;
            next_ = 0;
            ++part_;
        }
        const CaptionWait* wait = Waiting();
        if (again || !wait || wait->clickEvery == 0 || frame - partStart_ < wait->frame) return;
        const std::int64_t phase = (frame - partStart_ - wait->frame) % wait->clickEvery;
        if (phase == 0 && !clickDown_) input.ButtonDown(MouseButton::Left, false);
        if (phase == 1 && clickDown_) input.ButtonUp(MouseButton::Left);
        clickDown_ = phase == 0 || (clickDown_ && phase != 1);
    }
    bool WindowClosed() const override { return closed_; }
    bool WindowActive() const override { return inactiveWaits_ == 0; }

    void Present(const FrameBuffer& frame) override {
        ++presented_;
        if (!settings_.captureDir.empty() && !captureFailed_) {
            // Blank frames have nothing to compare nor to show: neither hashed nor written.
            if (settings_.drawPixels) LogFrameHash(frame);
            if (presented_ % std::max(settings_.captureEvery, 1) != 0) {
                if (settings_.captureQuads) ClearDrawLog();
                if (settings_.onPresent) settings_.onPresent(frame);
                return;
            }
            char name[32];
            std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(presented_));
            const std::string png = settings_.captureDir + name;
            if (settings_.captureQuads) {
                const std::string quads = png.substr(0, png.size() - 4) + ".txt";
                if (!WriteQuads(quads)) CaptureLost(quads);
            }
            if (settings_.drawPixels && !WritePng(png, frame)) CaptureLost(png);
            // The hashes reach the disk with each picture, not with each frame.
            FlushHashLog();
        }
        if (settings_.onPresent) settings_.onPresent(frame);
    }

    void SetCaption(const std::string& sjis) override { LogCaption(sjis); }

    void WarpPointer(int x, int y) override { warps_.emplace_back(x, y); }

    bool ReadJoystick(int index, JoystickData& out) override {
        if (index != 0 || !joystickPresent_) return false;
        out = joystick_;
        return true;
    }

    std::int64_t presented_ = 0;
    bool captureFailed_ = false;
    std::vector<std::string> captions_;
    std::vector<std::pair<int, int>> warps_;

private:
    void Apply(const ScriptEvent& e, InputState& input) {
        using Kind = ScriptEvent::Kind;
        switch (e.kind) {
            case Kind::Move: input.MoveTo(e.a, e.b); break;
            case Kind::Press: input.ButtonDown(static_cast<MouseButton>(e.a), false); break;
            case Kind::DoubleClick: input.ButtonDown(static_cast<MouseButton>(e.a), true); break;
            case Kind::Release: input.ButtonUp(static_cast<MouseButton>(e.a)); break;
            case Kind::Wheel: input.Wheel(e.a); break;
            case Kind::KeyDown: input.Key(e.a, true); break;
            case Kind::KeyUp: input.Key(e.a, false); break;
            case Kind::Joystick:
                joystickPresent_ = true;
                joystick_ = JoystickData{};
                joystick_.x = e.a;
                joystick_.y = e.b;
                for (int i = 0; i < 16; ++i) joystick_.buttons[i] = (e.c >> i) & 1 ? 0x80 : 0;
                break;
            case Kind::NoJoystick: joystickPresent_ = false; break;
            case Kind::Close: closed_ = true; break;
            case Kind::Blur: inactiveWaits_ = e.a; break;
        }
    }

    std::string HashLogPath() const { return settings_.captureDir + "/frames.txt"; }

    void LogFrameHash(const FrameBuffer& frame) {
        if (!hashLog_.is_open()) hashLog_.open(HashLogPath(), std::ios::app);
        char line[48];
        std::snprintf(line, sizeof line, "%lld %016llx\n", static_cast<long long>(presented_),
                      static_cast<unsigned long long>(HashPixels(frame.color)));
        if (!(hashLog_ << line)) CaptureLost(HashLogPath());
    }

    void FlushHashLog() {
        if (hashLog_.is_open() && !hashLog_.flush()) CaptureLost(HashLogPath());
    }

    // A capture with holes is no record of the run: it ends as if closed, and fails. Nothing
    // more is written to it.
    void CaptureLost(const std::string& path) {
        if (captureFailed_) return;
        std::fprintf(stderr, "headless: cannot write %s\n", path.c_str());
        captureFailed_ = true;
        closed_ = true;
    }

    // The frame's quads, one a line; false when they could not all be written.
    bool WriteQuads(const std::string& path) {
        std::ofstream out(path);
        for (const LoggedQuad& q : DrawLog()) {
            char line[160];
            std::snprintf(line, sizeof line, " dst %g %g %g %g src %g %g %g %g angle %u colour %08x\n", q.dst.x,
                          q.dst.y, q.dst.w, q.dst.h, q.src.x, q.src.y, q.src.w, q.src.h, unsigned(q.angle),
                          unsigned(q.colour));
            out << (q.sheet.empty() ? "-" : q.sheet) << line;
        }
        ClearDrawLog();
        out.close();
        return !out.fail();
    }

    // The commands of the part being played: the first, or those after a wait.
    const std::vector<ScriptEvent>& PartEvents() const {
        return part_ == 0 ? settings_.script.events : settings_.script.waits[part_ - 1].events;
    }

    // The wait that ends the part being played, when there is one.
    const CaptionWait* Waiting() const {
        const auto& waits = settings_.script.waits;
        return part_ < waits.size() ? &waits[part_] : nullptr;
    }

    void LogCaption(const std::string& sjis) {
        captions_.push_back(sjis);
        // A caption counts for a wait from the frame the wait begins in.
        const CaptionWait* wait = Waiting();
        if (wait && lastFrame_ >= partStart_ && lastFrame_ - partStart_ >= wait->frame &&
            SjisToUtf8(sjis).find(wait->caption) != std::string::npos) {
            captionCame_ = true;
            Trace("input: waited for caption, next part from frame " + std::to_string(lastFrame_ + 1) + ": " + sjis + "\n");
        }
        if (settings_.captureDir.empty() || captureFailed_) return;
        const std::string path = settings_.captureDir + "/captions.txt";
        std::ofstream log(path, std::ios::app);
        log << presented_ << ' ' << SjisToUtf8(sjis) << '\n';
        log.close();
        if (log.fail()) CaptureLost(path);
    }

    headless::Settings settings_;
    std::ofstream hashLog_;
    std::int64_t now_ = 0;
    std::int64_t lastFrame_ = -1;
    std::size_t part_ = 0;        // 0 before the first wait, i after the i-th
    std::int64_t partStart_ = 0;  // the frame the part's frame 0 is
    std::size_t next_ = 0;        // the part's next command
    bool captionCame_ = false;
    bool clickDown_ = false;      // a click of the wait is holding the left button
    int inactiveWaits_ = 0;
    bool closed_ = false;
    bool joystickPresent_ = false;
    JoystickData joystick_{};
};

HeadlessBackend* Current() { return dynamic_cast<HeadlessBackend*>(&CurrentBackend()); }

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend() { return std::make_unique<HeadlessBackend>(headless::Settings{}); }

namespace headless {

void Install(Settings settings) { UseBackend(std::make_unique<HeadlessBackend>(std::move(settings))); }

std::int64_t PresentedFrames() {
    HeadlessBackend* backend = Current();
    return backend ? backend->presented_ : 0;
}

bool CaptureFailed() {
    HeadlessBackend* backend = Current();
    return backend && backend->captureFailed_;
}

const std::vector<std::string>& Captions() {
    static const std::vector<std::string> none;
    HeadlessBackend* backend = Current();
    return backend ? backend->captions_ : none;
}

const std::vector<std::pair<int, int>>& Warps() {
    static const std::vector<std::pair<int, int>> none;
    HeadlessBackend* backend = Current();
    return backend ? backend->warps_ : none;
}

}  // namespace headless

}  // namespace kit

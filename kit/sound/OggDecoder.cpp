/*
 * Decodes Ogg Vorbis with vorbisfile, reading a ByteSource through callbacks. Open checks the
 * first link's channels and rate before building the decoder, which keeps them as the format every
 * later read must match. Read skips a bounded number of holes, halts on errors or a format change,
 * and writes interleaved 16-bit stereo; only a successful SeekFrame clears a halt.
 */
#include "kit/sound/OggDecoder.h"

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace kit::sound {

// Owns the source the callbacks read through; ~State's body runs ov_clear before any member is
// destroyed, so the source outlives every callback.
struct OggDecoder::State {
    std::unique_ptr<ByteSource> source;
    OggVorbis_File file{};
    bool open = false;
    bool halted = false;  // a damaged page or a change of format ended the stream

    ~State() {
        if (open) ov_clear(&file);
    }
};

namespace {

// The decoding library's callbacks, all bounded by the source.
size_t ReadBytes(void* destination, size_t size, size_t count, void* source) {
    if (size == 0 || count == 0) return 0;
    // When size * count would overflow, asks for the largest whole multiple of size that fits;
    // dividing the bytes read by size drops any partial item.
    const size_t wanted = count <= SIZE_MAX / size ? size * count : (SIZE_MAX / size) * size;
    return static_cast<ByteSource*>(source)->Read(destination, wanted) / size;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    const ByteSource::Origin origin = whence == SEEK_SET   ? ByteSource::Origin::Begin
                                      : whence == SEEK_CUR ? ByteSource::Origin::Current
                                                           : ByteSource::Origin::End;
    return static_cast<ByteSource*>(source)->Seek(offset, origin) ? 0 : -1;
}

// The library's interface wants a long here.
long TellBytes(void* source) { return long(static_cast<ByteSource*>(source)->Tell()); }

// Rounded to nearest, ties to even, as lrintf does; inline, since it runs for every sample.
int16_t ToSample(float value) {
    float scaled = value * 32768.0f;
    if (std::isnan(scaled)) return 0;
    // Full scale: 1.0 becomes 32768 and clamps to 32767, -1.0 gives -32768, 0.5 gives 16384.
    scaled = std::clamp(scaled, -32768.0f, 32767.0f);
#if defined(__SSE__)
    return int16_t(_mm_cvtss_si32(_mm_set_ss(scaled)));
#else
    return int16_t(std::lrintf(scaled));
#endif
}

constexpr int kMinRate = 1000;
constexpr int kMaxRate = 384000;
constexpr int kMaxHolesPerRead = 64;

}  // namespace

OggDecoder::OggDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {
    const vorbis_info* info = ov_info(&state_->file, -1);
    rate_ = int(info->rate);
    channels_ = info->channels;
}

OggDecoder::~OggDecoder() = default;

std::unique_ptr<OggDecoder> OggDecoder::Open(std::unique_ptr<ByteSource> source) {
    if (!source) return nullptr;
    auto state = std::make_unique<State>();
    state->source = std::move(source);
    const ov_callbacks callbacks{ReadBytes, SeekBytes, nullptr, TellBytes};
    // Until open is set, ~State skips ov_clear, so a failed open frees only the source; after it,
    // a null return below clears the file as well.
    if (ov_open_callbacks(state->source.get(), &state->file, nullptr, 0, callbacks) != 0) return nullptr;
    state->open = true;
    const vorbis_info* info = ov_info(&state->file, -1);
    if (info == nullptr || info->channels < 1 || info->channels > 2 || info->rate < kMinRate ||
        info->rate > kMaxRate)
        return nullptr;
    return std::unique_ptr<OggDecoder>(new OggDecoder(std::move(state)));
}

int OggDecoder::Read(int16_t* out, int maxFrames) {
    if (state_->halted || maxFrames <= 0) return 0;
    // holes counts only this call's gaps: 64 are skipped, and the 65th OV_HOLE is negative and
    // halts the stream below.
    for (int holes = 0;; ++holes) {
        float** pcm = nullptr;
        int link = 0;
        const long got = ov_read_float(&state_->file, &pcm, maxFrames, &link);
        // A gap in the data: decoding goes on after it, within reason.
        if (got == OV_HOLE && holes < kMaxHolesPerRead) continue;
        if (got <= 0) {
            // Zero is the end of the stream and leaves halted clear; a negative code halts until a
            // seek.
            state_->halted = got < 0;
            return 0;
        }
        const vorbis_info* info = ov_info(&state_->file, link);
        // link names the chained section these frames came from.
        if (info == nullptr || info->channels != channels_ || info->rate != rate_) {
            state_->halted = true;
            return 0;
        }
        const int frames = int(std::min<long>(got, maxFrames));
        const float* left = pcm[0];
        // For mono, channels_ - 1 is 0, so both sides read the same channel.
        const float* right = pcm[channels_ - 1];
        for (int i = 0; i < frames; ++i) {
            out[2 * i] = ToSample(left[i]);
            out[2 * i + 1] = ToSample(right[i]);
        }
        return frames;
    }
}

bool OggDecoder::SeekFrame(int64_t frame) {
    if (ov_pcm_seek(&state_->file, frame) != 0) return false;
    // A halt is lifted only after the seek succeeds, so decoding can go on past damage or a format
    // change.
    state_->halted = false;
    return true;
}

}  // namespace kit::sound

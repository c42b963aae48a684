/*
 * Encodes 16-bit interleaved samples as an Ogg Vorbis stream held in memory, and can also write
 * that stream to a file. EncodeOgg checks the format, then drives one Encoder in a fixed order.
 * Start emits the three header packets. Feed is called on 1024-frame chunks and then once more
 * with a count of zero to end the stream. Finish flushes the last partial page. Every page goes
 * into one shared output vector, header bytes first and then body bytes.
 */
#include "tools/audio/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <fstream>

namespace audio {
namespace {

constexpr int kSerial = 0x534E;
constexpr int kChunkFrames = 1024;

void AppendPage(const ogg_page& page, std::vector<uint8_t>& out) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// Owns the encoder's state records so that every exit path releases them.
class Encoder {
public:
    Encoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    // Clears only the records that Start managed to set up, as tracked by the two flags. Info is
    // cleared last because the analysis state was built from it.
    ~Encoder() {
        if (streamReady_) ogg_stream_clear(&stream_);
        if (dspReady_) {
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool Start(const Pcm& pcm, float quality, std::vector<uint8_t>& out) {
        // Fails for a channel count, rate or quality the encoder will not accept, and nothing has
        // been written to out at that point.
        if (vorbis_encode_init_vbr(&info_, pcm.channels, pcm.rate, quality) != 0) return false;
        vorbis_comment_add_tag(&comment_, "ENCODER", "sornel audio");
        if (vorbis_analysis_init(&dsp_, &info_) != 0) return false;
        vorbis_block_init(&dsp_, &block_);
        // Set only once both analysis records exist, so the destructor never clears one that was
        // not initialized.
        dspReady_ = true;
        ogg_stream_init(&stream_, kSerial);
        streamReady_ = true;

        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        // Flushing forces the headers onto their own pages, so the first audio packet starts a
        // fresh page.
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) AppendPage(page, out);
        return true;
    }

    // Feeds frames [first, first + count); a count of 0 marks the end of the sound.
    void Feed(const Pcm& pcm, int64_t first, int count, std::vector<uint8_t>& out) {
        if (count > 0) {
            // The analysis buffer holds one float array per channel, so the interleaved frames are
            // split by channel. Dividing by 32768 maps -32768 to -1.0 and 16384 to 0.5.
            float** buffer = vorbis_analysis_buffer(&dsp_, count);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < pcm.channels; ++c)
                    buffer[c][i] = float(pcm.samples[size_t((first + i) * pcm.channels + c)]) / 32768.0f;
        }
        // A count of 0 tells the analysis that no more samples follow, so the loop below releases
        // its last blocks.
        vorbis_analysis_wrote(&dsp_, count);
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            ogg_packet packet;
            // Pageout returns a page only once one is full, so some encoded data can stay in the
            // stream until Finish.
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) == 1) {
                ogg_stream_packetin(&stream_, &packet);
                ogg_page page;
                while (ogg_stream_pageout(&stream_, &page) != 0) AppendPage(page, out);
            }
        }
    }

    void Finish(std::vector<uint8_t>& out) {
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) AppendPage(page, out);
    }

private:
    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
    bool dspReady_ = false;
    bool streamReady_ = false;
};

}  // namespace

std::vector<uint8_t> EncodeOgg(const Pcm& pcm, float quality) {
    std::vector<uint8_t> out;
    // Only mono or stereo at 1000 to 192000 Hz is encoded; anything else gives an empty vector.
    if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate < 1000 || pcm.rate > 192000) return out;
    // A partial last frame is refused.
    if (pcm.samples.size() % size_t(pcm.channels) != 0) return out;
    Encoder encoder;
    if (!encoder.Start(pcm, quality, out)) return {};
    const int64_t frames = pcm.Frames();
    // For example, 2500 frames are fed as 1024, 1024 and 452, and then the zero-count call ends
    // the stream.
    for (int64_t first = 0; first < frames; first += kChunkFrames)
        encoder.Feed(pcm, first, int(std::min<int64_t>(kChunkFrames, frames - first)), out);
    encoder.Feed(pcm, frames, 0, out);
    encoder.Finish(out);
    return out;
}

bool WriteOggFile(const std::string& path, const Pcm& pcm, float quality) {
    const std::vector<uint8_t> bytes = EncodeOgg(pcm, quality);
    // An empty result means encoding failed, and the file is then never opened.
    if (bytes.empty()) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    file.close();
    // The stream state after close reflects the open, the write and the close, so a failure in any
    // of them returns false.
    return bool(file);
}

}  // namespace audio

/*
 * Controls the system playback volume through the ALSA simple mixer on the "default" device. Open
 * must succeed before FindVolume, and FindVolume must succeed before GetVolume or SetVolume.
 * FindVolume picks the element that the other two use. Close, also run by the destructor, drops
 * both the element and the handle.
 */
#include "SystemMixer.h"

#include <alsa/asoundlib.h>

#include <cstdarg>

namespace kit {

namespace {

// Error handler that discards ALSA's messages, so a missing device stays quiet.
void Silent(const char*, int, const char*, int, const char*, ...) {}

class AlsaMixer final : public SystemMixer {
public:
    ~AlsaMixer() override { Close(); }

    bool Open() override {
        // An already open mixer is reused, so repeated calls do nothing.
        if (handle_) return true;
        snd_lib_error_set_handler(&Silent);
        if (snd_mixer_open(&handle_, 0) < 0) {
            handle_ = nullptr;
            return false;
        }
        if (snd_mixer_attach(handle_, "default") < 0 || snd_mixer_selem_register(handle_, nullptr, nullptr) < 0 ||
            snd_mixer_load(handle_) < 0) {
            // Releases the half-set-up handle, so IsOpen reports false.
            Close();
            return false;
        }
        return true;
    }

    bool IsOpen() const override { return handle_ != nullptr; }

    bool FindVolume(std::int64_t& minimum, std::int64_t& maximum) override {
        if (!handle_) return false;
        // Prefers "Master" and falls back to "PCM" when it lacks a usable playback volume.
        for (const char* name : {"Master", "PCM"}) {
            snd_mixer_selem_id_t* id = nullptr;
            snd_mixer_selem_id_alloca(&id);
            snd_mixer_selem_id_set_index(id, 0);
            snd_mixer_selem_id_set_name(id, name);
            snd_mixer_elem_t* elem = snd_mixer_find_selem(handle_, id);
            if (!elem || !snd_mixer_selem_has_playback_volume(elem)) continue;
            long lo = 0;
            long hi = 0;
            if (snd_mixer_selem_get_playback_volume_range(elem, &lo, &hi) < 0) continue;
            elem_ = elem;
            minimum = lo;
            maximum = hi;
            return true;
        }
        return false;
    }

    bool GetVolume(std::int64_t& value) override {
        if (!elem_) return false;
        long v = 0;
        // Only the front-left channel is read and taken as the whole volume.
        if (snd_mixer_selem_get_playback_volume(elem_, SND_MIXER_SCHN_FRONT_LEFT, &v) < 0) return false;
        value = v;
        return true;
    }

    bool SetVolume(std::int64_t value) override {
        return elem_ && snd_mixer_selem_set_playback_volume_all(elem_, static_cast<long>(value)) >= 0;
    }

    void Close() override {
        // The element belongs to the handle, so it is cleared even when no handle is open.
        elem_ = nullptr;
        if (!handle_) return;
        snd_mixer_close(handle_);
        handle_ = nullptr;
        snd_config_update_free_global();
    }

private:
    snd_mixer_t* handle_ = nullptr;
    snd_mixer_elem_t* elem_ = nullptr;
};

}  // namespace

std::unique_ptr<SystemMixer> MakeAlsaMixer() { return std::make_unique<AlsaMixer>(); }

}  // namespace kit

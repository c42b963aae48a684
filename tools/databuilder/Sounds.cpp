// Sounds of the sample data set: every recipe file content/sounds/*.txt names sounds made from
// synthesizer layers, each written as data/sound/NAME.ogg.
//
// Recipe form ('#' at the start of a word begins a comment, blank lines are skipped):
//
//   sound NAME [loop FADE]          a new sound; `loop` blends its last FADE seconds into its
//                                   start so that it repeats without a click
//     tone WAVE HZ[>HZ] SECONDS AMP [options]    a tone, optionally sliding to the second pitch
//     noise SECONDS AMP SEED [options]           a noise burst
//     hum WAVE HZ SECONDS AMP                    a steady tone of whole periods (loops cleanly)
//     notes WAVE BPM AMP [options]               a note sequence; its notes follow on lines
//     | C5/1 E5/0.5 r/0.5 ...                    beginning with '|': name and octave (C4 is
//                                                middle C, '#' or 'b' after the letter), a
//                                                slash and the beats; 'r' rests
//
// Options: `at S` (start after S seconds), `attack S`, `decay S`, `sustain L`, `release S`.
// WAVE is sine, square, triangle or saw. Layers of a sound are mixed.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

#include "tools/audio/OggWriter.h"
#include "tools/audio/Synth.h"
#include "tools/databuilder/DataBuilder.h"

namespace databuilder {
namespace {

namespace fs = std::filesystem;

// Mono at a modest rate: plenty for these simple sounds, and quick to encode.
constexpr int kRate = 22050;
constexpr float kQuality = 0.3f;

struct Layer {
    enum class Kind { Tone, Noise, Hum, Notes } kind = Kind::Tone;
    audio::ToneSpec tone;
    std::uint32_t seed = 1;
    double start = 0.0;
    double bpm = 120.0;
    std::vector<audio::Note> notes;
};

struct Recipe {
    std::string name;
    std::string where;  // file:line of its header, for messages
    double loopFade = -1.0;
    std::vector<Layer> layers;
};

std::optional<double> Number(const std::string& token) {
    double value = 0.0;
    const char* end = token.data() + token.size();
    const auto [ptr, ec] = std::from_chars(token.data(), end, value);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

std::optional<audio::Wave> WaveNamed(const std::string& name) {
    if (name == "sine") return audio::Wave::Sine;
    if (name == "square") return audio::Wave::Square;
    if (name == "triangle") return audio::Wave::Triangle;
    if (name == "saw") return audio::Wave::Saw;
    return std::nullopt;
}

// "C4" is key 60, "A4" key 69; "r" rests (key -1).
std::optional<int> KeyNamed(const std::string& name) {
    if (name == "r") return -1;
    static constexpr int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A to G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return std::nullopt;
    int key = kSemitone[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#') key += 1, ++at;
    else if (name[at] == 'b') key -= 1, ++at;
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return std::nullopt;
    return key + 12 * (name[at] - '0' + 1);
}

// A comment begins with a '#' that starts a word; the '#' of a sharp note does not.
std::size_t CommentStart(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return i;
    return line.size();
}

class RecipeReader {
public:
    RecipeReader(Output& out, std::string file) : out_(out), file_(std::move(file)) {}

    void Line(int number, const std::string& raw, std::vector<Recipe>& recipes) {
        line_ = number;
        const std::string text = raw.substr(0, CommentStart(raw));
        std::istringstream words(text);
        std::vector<std::string> tokens;
        for (std::string token; words >> token;) tokens.push_back(token);
        if (tokens.empty()) return;
        const bool indented = text[0] == ' ' || text[0] == '\t';
        if (!indented) return Header(tokens, recipes);
        if (recipes.empty()) return Fail("a layer before any 'sound' line");
        Recipe& recipe = recipes.back();
        if (tokens[0] == "|") return MoreNotes(tokens, recipe);
        if (auto layer = ReadLayer(tokens)) recipe.layers.push_back(std::move(*layer));
    }

private:
    void Fail(const std::string& why) { out_.Error(file_ + ":" + std::to_string(line_) + ": " + why); }

    void Header(const std::vector<std::string>& tokens, std::vector<Recipe>& recipes) {
        if (tokens[0] != "sound" || (tokens.size() != 2 && tokens.size() != 4))
            return Fail("expected 'sound NAME [loop FADE]'");
        Recipe recipe{tokens[1], file_ + ":" + std::to_string(line_), -1.0, {}};
        if (tokens.size() == 4) {
            const auto fade = Number(tokens[3]);
            if (tokens[2] != "loop" || !fade || *fade < 0.0) return Fail("expected 'loop FADE' after the name");
            recipe.loopFade = *fade;
        }
        for (const Recipe& earlier : recipes)
            if (earlier.name == recipe.name) return Fail("sound " + recipe.name + " is named twice");
        recipes.push_back(std::move(recipe));
    }

    void MoreNotes(const std::vector<std::string>& tokens, Recipe& recipe) {
        if (recipe.layers.empty() || recipe.layers.back().kind != Layer::Kind::Notes)
            return Fail("notes without a 'notes' layer before them");
        for (std::size_t i = 1; i < tokens.size(); ++i) {
            const std::string& token = tokens[i];
            const std::size_t slash = token.find('/');
            const auto key = KeyNamed(token.substr(0, slash));
            const auto beats = slash == std::string::npos ? std::nullopt : Number(token.substr(slash + 1));
            if (!key || !beats || *beats <= 0.0) return Fail("bad note '" + token + "'");
            recipe.layers.back().notes.push_back({*key, *beats});
        }
    }

    // Positional numbers from tokens[first], then options.
    bool Numbers(const std::vector<std::string>& tokens, std::size_t first, std::size_t count,
                 std::vector<double>& values, Layer& layer) {
        if (tokens.size() < first + count) return Fail("too few values for '" + tokens[0] + "'"), false;
        for (std::size_t i = first; i < first + count; ++i) {
            const auto value = Number(tokens[i]);
            if (!value || *value < 0.0) return Fail("bad value '" + tokens[i] + "'"), false;
            values.push_back(*value);
        }
        for (std::size_t i = first + count; i < tokens.size(); i += 2) {
            const auto value = i + 1 < tokens.size() ? Number(tokens[i + 1]) : std::nullopt;
            if (!value || *value < 0.0) return Fail("option '" + tokens[i] + "' needs a value"), false;
            audio::Envelope& envelope = layer.tone.envelope;
            if (tokens[i] == "at") layer.start = *value;
            else if (tokens[i] == "attack") envelope.attack = *value;
            else if (tokens[i] == "decay") envelope.decay = *value;
            else if (tokens[i] == "sustain") envelope.sustain = *value;
            else if (tokens[i] == "release") envelope.release = *value;
            else return Fail("unknown option '" + tokens[i] + "'"), false;
        }
        return true;
    }

    std::optional<Layer> ReadLayer(const std::vector<std::string>& tokens) {
        Layer layer;
        std::vector<double> v;
        const std::string& kind = tokens[0];
        if (kind == "noise") {
            layer.kind = Layer::Kind::Noise;
            if (!Numbers(tokens, 1, 3, v, layer)) return std::nullopt;
            layer.tone.seconds = v[0];
            layer.tone.amplitude = v[1];
            layer.seed = std::uint32_t(v[2]);
            return layer;
        }
        if (kind != "tone" && kind != "hum" && kind != "notes") return Fail("unknown layer '" + kind + "'"), std::nullopt;
        const auto wave = tokens.size() > 1 ? WaveNamed(tokens[1]) : std::nullopt;
        if (!wave) return Fail("expected a wave (sine, square, triangle, saw)"), std::nullopt;
        layer.tone.wave = *wave;
        if (kind == "notes") {
            layer.kind = Layer::Kind::Notes;
            if (!Numbers(tokens, 2, 2, v, layer)) return std::nullopt;
            layer.bpm = v[0];
            layer.tone.amplitude = v[1];
            if (layer.bpm <= 0.0) return Fail("a tempo must be above 0"), std::nullopt;
            return layer;
        }
        if (tokens.size() < 5) return Fail("too few values for '" + kind + "'"), std::nullopt;
        // The pitch may slide: "880>440".
        std::vector<std::string> rest(tokens);
        const std::string pitch = tokens[2];
        const std::size_t arrow = pitch.find('>');
        rest[2] = pitch.substr(0, arrow);
        if (!Numbers(rest, 2, 3, v, layer)) return std::nullopt;
        layer.tone.frequency = v[0];
        layer.tone.seconds = v[1];
        layer.tone.amplitude = v[2];
        if (arrow != std::string::npos) {
            const auto end = Number(pitch.substr(arrow + 1));
            if (!end || *end <= 0.0) return Fail("bad pitch '" + pitch + "'"), std::nullopt;
            layer.tone.endFrequency = *end;
        }
        if (kind == "hum") {
            if (tokens.size() != 5) return Fail("'hum' takes no options"), std::nullopt;
            layer.kind = Layer::Kind::Hum;
        }
        return layer;
    }

    Output& out_;
    std::string file_;
    int line_ = 0;
};

audio::Pcm Silence(double seconds) {
    return audio::Pcm{kRate, 1, std::vector<std::int16_t>(std::size_t(std::llround(seconds * kRate)), 0)};
}

audio::Pcm Render(const Layer& layer) {
    audio::Pcm pcm;
    switch (layer.kind) {
    case Layer::Kind::Tone: pcm = audio::Tone(layer.tone, kRate); break;
    case Layer::Kind::Noise:
        pcm = audio::Noise(layer.tone.seconds, layer.tone.amplitude, layer.seed, layer.tone.envelope, kRate);
        break;
    case Layer::Kind::Hum:
        pcm = audio::LoopTone(layer.tone.wave, layer.tone.frequency, layer.tone.seconds, layer.tone.amplitude, kRate);
        break;
    case Layer::Kind::Notes:
        pcm = audio::Melody(layer.notes, layer.bpm, layer.tone.wave, layer.tone.amplitude, layer.tone.envelope, kRate);
        break;
    }
    if (layer.start > 0.0) pcm = audio::Concat({Silence(layer.start), pcm});
    return pcm;
}

std::vector<fs::path> RecipeFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".txt") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void BuildSounds(const fs::path& content, Output& out) {
    const fs::path folder = content / "sounds";
    std::vector<Recipe> recipes;
    const std::vector<fs::path> files = RecipeFiles(folder);
    if (files.empty()) return out.Error("no sound recipes in " + folder.string());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        RecipeReader reader(out, file.filename().string());
        int number = 0;
        for (std::string line; std::getline(in, line);) reader.Line(++number, line, recipes);
    }
    for (const Recipe& recipe : recipes) {
        std::vector<audio::Pcm> layers;
        for (const Layer& layer : recipe.layers) layers.push_back(Render(layer));
        audio::Pcm pcm = audio::Mix(layers);
        if (recipe.loopFade >= 0.0) pcm = audio::MakeLoop(pcm, recipe.loopFade);
        if (pcm.Frames() == 0) {
            out.Error(recipe.where + ": sound " + recipe.name + " is silent and empty");
            continue;
        }
        const std::vector<std::uint8_t> ogg = audio::EncodeOgg(pcm, kQuality);
        if (ogg.empty()) {
            out.Error(recipe.where + ": sound " + recipe.name + " could not be encoded");
            continue;
        }
        out.Write("data/sound/" + recipe.name + ".ogg", ogg);
    }
}

}  // namespace databuilder

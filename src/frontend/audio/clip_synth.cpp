/*
 * Computes short mono clips sample by sample instead of loading them. build() hands a name, a
 * length and a voice function to render(), which calls the voice once per sample in time order,
 * fades the ends and scales the level. The noise voices carry state from one sample to the next,
 * so that order matters. ClipBank keeps the finished map and resolves a requested name in two
 * stages, first by normalised spelling, then by the first known word found inside it.
 */
#include "frontend/audio/clip_synth.h"

#include <cctype>
#include <cmath>
#include <cstdint>
#include <functional>

namespace tb::audio {
namespace {

constexpr float kTau = 6.28318531f;

// A tiny deterministic noise source: the same sounds every start.
struct Noise {
  // Must not be zero: the shifts and xors map zero to itself, and next() would then return -1 for
  // ever.
  std::uint32_t state = 0x12345678u;
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state) / 2147483648.0f - 1.0f;
  }
};

using Voice = std::function<float(float t, float length)>;

AudioClipRef render(const std::string& name, float seconds, const Voice& voice) {
  AudioClip clip;
  clip.name = name;
  clip.frequency = kSynthRate;
  const int n = static_cast<int>(seconds * kSynthRate);
  clip.samples.resize(static_cast<std::size_t>(n));
  float peak = 0.0f;
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    clip.samples[static_cast<std::size_t>(i)] = voice(t, seconds);
    peak = std::max(peak, std::abs(clip.samples[static_cast<std::size_t>(i)]));
  }
  // Short fades at both ends avoid clicks; then every clip peaks at the same level.
  const int fade = std::min(n / 4, kSynthRate / 400);
  // The fade is 44100 / 400 = 110 samples, about 2.5 ms, or a quarter of a very short clip, so the
  // two ramps never overlap. At i = 0 the gain is 0, which silences the first and last samples.
  for (int i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(fade);
    clip.samples[static_cast<std::size_t>(i)] *= g;
    clip.samples[static_cast<std::size_t>(n - 1 - i)] *= g;
  }
  // A silent clip is left alone, since dividing by a zero peak would turn its samples into NaN.
  if (peak > 0.0f)
    for (float& s : clip.samples) s *= 0.8f / peak;
  clip.length = seconds;
  return std::make_shared<const AudioClip>(std::move(clip));
}

float decay(float t, float rate) { return std::exp(-t * rate); }
float square(float phase) { return std::sin(phase) >= 0.0f ? 1.0f : -1.0f; }
float tri(float phase) { return 2.0f / 3.14159265f * std::asin(std::sin(phase)); }

// A one-pole low-pass over noise: thuds and rumbles.
Voice filteredNoise(float cutoffStart, float cutoffEnd, float decayRate, std::uint32_t seed) {
  // The generator and the filter's memory sit behind shared pointers, so the lambda can change
  // them although its captures are const, and copies of the Voice continue one common stream. Each
  // call advances both by one sample.
  auto noise = std::make_shared<Noise>(Noise{seed});
  auto last = std::make_shared<float>(0.0f);
  return [=](float t, float length) {
    const float cutoff = cutoffStart + (cutoffEnd - cutoffStart) * (t / length);
    // Share of the gap to the new noise value closed per sample: a 900 Hz cutoff gives 1 -
    // exp(-0.128), about 0.12. A lower cutoff moves less and sounds duller.
    const float a = 1.0f - std::exp(-kTau * cutoff / kSynthRate);
    *last += a * (noise->next() - *last);
    return *last * decay(t, decayRate);
  };
}

// Notes one after another: frequencies with equal durations.
Voice melody(std::vector<float> notes, float noteLength, float brightness) {
  return [=](float t, float) {
    // The clamp lets the last note ring on: win has four notes of 0.22 s, so index 3 runs from
    // 0.66 s to the end at 1.1 s. notes must not be empty, or size() - 1 wraps around.
    const auto index = std::min(static_cast<std::size_t>(t / noteLength), notes.size() - 1);
    const float local = t - static_cast<float>(index) * noteLength;
    const float f = notes[index];
    const float tone =
        std::sin(kTau * f * t) + brightness * 0.35f * square(kTau * f * t) + 0.2f * std::sin(kTau * 2.0f * f * t);
    // The decay restarts with each note, and a 5 ms ramp (local * 200) starts it from zero so the
    // change of pitch does not click.
    return tone * decay(local, 4.0f) * std::min(1.0f, local * 200.0f);
  };
}

std::map<std::string, AudioClipRef> build() {
  std::map<std::string, AudioClipRef> out;
  auto add = [&](const std::string& name, float seconds, const Voice& v) { out[name] = render(name, seconds, v); };

  add("footstep", 0.14f, [thud = filteredNoise(900.0f, 200.0f, 30.0f, 7u)](float t, float l) {
    // The pitch falls while t also multiplies the phase, so the heard frequency is 110 - 400t: 110
    // Hz at the start, 54 Hz at 0.14 s.
    return 0.6f * thud(t, l) + 0.8f * std::sin(kTau * (110.0f - 200.0f * t) * t) * decay(t, 28.0f);
  });
  add("tiredStep", 0.22f, [thud = filteredNoise(500.0f, 150.0f, 18.0f, 11u)](float t, float l) {
    return 0.5f * thud(t, l) + 0.7f * std::sin(kTau * (80.0f - 100.0f * t) * t) * decay(t, 16.0f);
  });
  add("hurt", 0.38f, [](float t, float) {
    const float f = 420.0f - 600.0f * t;
    return (0.6f * square(kTau * f * t) + 0.4f * std::sin(kTau * f * 0.5f * t)) * decay(t, 6.0f);
  });
  add("crack", 0.32f, [n = std::make_shared<Noise>(Noise{99u})](float t, float) {
    // Bursts of bright noise: a slip and a snap.
    const float burst = std::fmod(t, 0.07f) < 0.012f ? 1.0f : 0.25f;
    return n->next() * burst * decay(t, 9.0f);
  });
  add("coin", 0.32f, [](float t, float) {
    const float f = t < 0.07f ? 988.0f : 1319.0f;
    return (0.7f * square(kTau * f * t) * 0.5f + 0.5f * std::sin(kTau * f * t)) *
           decay(t < 0.07f ? t : t - 0.07f, 9.0f);
  });
  add("beep", 0.16f, [](float t, float) { return std::sin(kTau * 880.0f * t) * std::min(1.0f, (0.16f - t) * 40.0f); });
  add("start", 0.45f, [](float t, float) {
    return (std::sin(kTau * 1320.0f * t) + 0.3f * square(kTau * 1320.0f * t)) * decay(t, 3.0f);
  });
  add("win", 1.1f, melody({523.25f, 659.25f, 783.99f, 1046.5f}, 0.22f, 0.6f));
  add("lose", 1.3f, [](float t, float) {
    const float f = (t < 0.3f   ? 392.0f
                     : t < 0.6f ? 370.0f
                     : t < 0.9f ? 349.2f
                                : 329.6f) *
                    (1.0f + 0.01f * std::sin(kTau * 6.0f * t));
    // fmod restarts the decay with each 0.3 s pitch step, and past 0.9 s a second decay fades the
    // last note out.
    return (0.6f * tri(kTau * f * t) + 0.4f * square(kTau * f * 0.5f * t) * 0.4f) * decay(std::fmod(t, 0.3f), 2.0f) *
           (t > 0.9f ? decay(t - 0.9f, 4.0f) : 1.0f);
  });
  add("explosion", 0.95f, [rumble = filteredNoise(2400.0f, 120.0f, 4.0f, 31u)](float t, float l) {
    return rumble(t, l) * 1.6f + 0.5f * std::sin(kTau * (60.0f - 30.0f * t) * t) * decay(t, 5.0f);
  });
  add("jump", 0.26f, [](float t, float) {
    const float f = 300.0f + 1400.0f * t;
    return (std::sin(kTau * f * t) + 0.25f * square(kTau * f * t)) * decay(t, 7.0f);
  });
  add("boost", 0.7f, [air = filteredNoise(300.0f, 5000.0f, 1.5f, 57u)](float t, float l) {
    return air(t, l) * 2.0f + 0.3f * std::sin(kTau * (200.0f + 600.0f * t) * t) * decay(t, 3.0f);
  });
  add("typing", 0.045f, [n = std::make_shared<Noise>(Noise{5u})](float t, float) {
    return (0.6f * n->next() + 0.4f * std::sin(kTau * 2500.0f * t)) * decay(t, 120.0f);
  });
  add("cling", 0.6f, [](float t, float) {
    return (std::sin(kTau * 1568.0f * t) + 0.5f * std::sin(kTau * 2349.0f * t) + 0.25f * std::sin(kTau * 3136.0f * t)) *
           decay(t, 6.0f);
  });
  add("click", 0.05f, [](float t, float) { return std::sin(kTau * 1800.0f * t) * decay(t, 90.0f); });
  // A finish-line fanfare over a crowd's clapping: the milestone arches.
  add("cheer", 1.5f,
      [tune = melody({392.0f, 523.25f, 659.25f, 783.99f, 1046.5f}, 0.16f, 0.8f),
       claps = std::make_shared<Noise>(Noise{73u})](float t, float l) {
        // About seven claps a second, each open for 8% of its cycle, roughly 11 ms; between them
        // the noise drops to 0.12 rather than to silence.
        const float clap = std::fmod(t * 7.3f, 1.0f) < 0.08f ? 1.0f : 0.12f;
        return 0.7f * tune(std::min(t, 0.8f), l) * (t > 0.8f ? decay(t - 0.8f, 3.0f) : 1.0f) +
               0.35f * claps->next() * clap * std::min(1.0f, t * 4.0f) * decay(t, 1.2f);
      });
  add("splash", 0.8f, [spray = filteredNoise(6000.0f, 700.0f, 4.5f, 41u)](float t, float l) {
    return spray(t, l) * 2.0f + 0.3f * std::sin(kTau * (180.0f - 120.0f * t) * t) * decay(t, 9.0f);
  });
  add("squeak", 0.3f, [](float t, float) {
    const float f = 1400.0f + 900.0f * std::sin(kTau * 3.0f * t);
    return (std::sin(kTau * f * t) + 0.2f * square(kTau * f * t)) * decay(t, 8.0f);
  });
  return out;
}

// "Tired Step" and "tiredStep" both become "tiredstep". The casts to unsigned char matter because
// isalnum and tolower are undefined for negative char values.
std::string normalise(const std::string& name) {
  std::string out;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

}  // namespace

std::map<std::string, AudioClipRef> synthesizeClips() { return build(); }

ClipBank::ClipBank() : clips_(build()) {
  // Kept outside clips_, so find() still answers null for an unknown name and the caller chooses
  // when to use the blip.
  fallback_ = render("blip", 0.08f, [](float t, float) { return std::sin(kTau * 660.0f * t) * decay(t, 40.0f); });
}

AudioClipRef ClipBank::find(const std::string& name) const {
  const std::string key = normalise(name);
  for (const auto& [clipName, clip] : clips_)
    if (normalise(clipName) == key) return clip;
  // Names the scenes give their sounds, by the word that says what they are.
  static const std::pair<const char*, const char*> words[] = {
      // Before "coin" and "prompt": what went wrong decides the sound.
      {"fail", "lose"},       {"lost", "lose"},        {"cheer", "cheer"},     {"celebrat", "cheer"},
      {"record", "win"},      {"splash", "splash"},    {"water", "splash"},    {"penguin", "squeak"},
      {"knock", "explosion"}, {"prompt", "beep"},      {"tired", "tiredStep"}, {"impact", "footstep"},
      {"step", "footstep"},   {"foot", "footstep"},    {"hurt", "hurt"},       {"crack", "crack"},
      {"slip", "crack"},      {"die", "hurt"},         {"coin", "coin"},       {"beep", "beep"},
      {"start", "start"},     {"go", "start"},         {"win", "win"},         {"lose", "lose"},
      {"explo", "explosion"}, {"boom", "explosion"},   {"bomb", "explosion"},  {"jump", "jump"},
      {"boost", "boost"},     {"supersonic", "boost"}, {"turbo", "boost"},     {"typ", "typing"},
      {"cling", "cling"},     {"unlock", "cling"},     {"bonus", "cling"},     {"click", "click"},
      {"button", "click"},    {"use", "click"},        {"play", "start"},
  };
  // The word may sit anywhere in the key and the first entry in the table wins: "CoinFail" becomes
  // "coinfail" and gets lose, as "fail" stands before "coin". Each clip named in the table has to
  // exist in clips_, because at() throws otherwise.
  for (const auto& [word, clip] : words)
    if (key.find(word) != std::string::npos) return clips_.at(clip);
  return nullptr;
}

}  // namespace tb::audio

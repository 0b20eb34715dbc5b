// Build-time synthesiser of the game's sound clips from a small text recipe, written as
// 16-bit mono WAV files. Standard library only, so every build machine can make the sounds.
//
//   synth_sounds --recipe assets/sounds/sounds.txt --out build/assets/sounds
//
// Recipe lines (times in seconds, '#' starts a comment, key=value options after the fixed fields):
//   clip <name>                         starts a clip, written as <name>.wav
//   gain <peak>                         the clip's peak level after normalising, default 0.8
//   length <s>                          fixed length (music); else the last sound's end plus tails
//   wrap                                what rings past the length wraps to the start (seamless loops)
//   tone <wave> <start> <dur> <pitch> [<pitchEnd>] <vol>   one note, pitch as Hz or a name (C5, Bb3)
//   seq <wave> <start> <step> <vol> <notes...>             notes every step; '-' rests, '_' holds
//   noise <start> <dur> <vol>                              white noise through a low-pass filter
//   echo <delay> <feedback>                                a feedback echo over the whole clip
// Options: a= attack, d= decay time constant, r= release, lp= / lpEnd= low-pass Hz (noise),
// vib= vibrato depth in semitones, len= held fraction of a step (seq, default 0.9).
// Waves: sine, tri, square, saw (soft, few harmonics), bell (inharmonic partials), pluck, kick.
// Every wave is band-limited: a partial is built only below the Nyquist frequency, fading out
// over the last octave before it, so a high or gliding note never folds back as an alias.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/WriteThenRename.h"

namespace {

constexpr int SampleRate = 44100;
constexpr double Tau = 2 * std::numbers::pi;

struct Options {
  std::map<std::string, double> values;
  double Get(const std::string& key, double fallback) const {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
};

// "A4" = 440 Hz, "C5", "Bb3" (flats only: '#' starts a recipe comment); or a plain number of Hz.
std::optional<double> Pitch(const std::string& text) {
  if (text.empty()) return std::nullopt;
  if (std::isdigit(static_cast<unsigned char>(text[0]))) return std::stod(text);
  static const std::map<char, int> steps{{'C', -9}, {'D', -7}, {'E', -5}, {'F', -4}, {'G', -2}, {'A', 0}, {'B', 2}};
  auto it = steps.find(static_cast<char>(std::toupper(static_cast<unsigned char>(text[0]))));
  if (it == steps.end()) return std::nullopt;
  int semis = it->second;
  size_t i = 1;
  if (i < text.size() && text[i] == '#')
    ++semis, ++i;
  else if (i < text.size() && text[i] == 'b')
    --semis, ++i;
  if (i >= text.size()) return std::nullopt;
  const int octave = std::stoi(text.substr(i));
  return 440.0 * std::pow(2.0, (semis + (octave - 4) * 12) / 12.0);
}

// How much of a partial at frequency f (Hz) a band-limited wave keeps.
double PartialWeight(double f) {
  const double nyquist = SampleRate / 2.0;
  if (f >= nyquist) return 0;
  if (f <= nyquist / 2) return 1;
  const double x = (f - nyquist / 2) / (nyquist / 2);  // 0 at half the Nyquist frequency, 1 at it
  return 0.5 + 0.5 * std::cos(std::numbers::pi * x);
}

class Clip {
 public:
  std::string name;
  double gain = 0.8;
  double fixedLength = 0;
  bool wrap = false;
  std::vector<float> samples;

  void Add(size_t at, float v) {
    if (at >= samples.size()) samples.resize(at + 1 + SampleRate / 10, 0.0f);
    samples[at] += v;
  }

  // Envelope: linear attack, exponential decay, linear release at the end of the note.
  static double Envelope(double t, double dur, const Options& o) {
    const double a = o.Get("a", 0.005);
    const double d = o.Get("d", 1e9);
    const double r = std::min(o.Get("r", 0.03), dur);
    double e = t < a ? t / a : std::exp(-(t - a) / d);
    if (t > dur - r) e *= std::max(0.0, (dur - t) / r);
    return e;
  }

  void Tone(const std::string& wave, double start, double dur, double f0, double f1, double vol, const Options& o) {
    const size_t first = static_cast<size_t>(start * SampleRate);
    const size_t count = static_cast<size_t>(dur * SampleRate);
    const double vib = o.Get("vib", 0);
    double phase = 0;
    std::mt19937 noise(static_cast<unsigned>(first * 31 + count));
    std::uniform_real_distribution<double> uniform(-1, 1);
    // Karplus-Strong: a burst of noise circulating in a delay line of one period.
    std::vector<double> line;
    size_t linePos = 0;
    if (wave == "pluck") {
      line.resize(std::max<size_t>(2, static_cast<size_t>(SampleRate / f0)));
      // The burst is low-passed first: white noise would ring with partials above Nyquist.
      double smooth = 0;
      for (double& s : line) s = smooth += 0.5 * (uniform(noise) - smooth);
    }
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / SampleRate;
      const double k = count > 1 ? t / dur : 0;
      double f = f0 * std::pow(f1 / f0, k);  // exponential glide
      if (vib > 0) f *= std::pow(2.0, vib * std::sin(Tau * 5.5 * t) / 12);
      phase += f / SampleRate;
      const double p = phase - std::floor(phase);
      // The share of a partial at ratio h kept: all of it below half the Nyquist frequency,
      // none at or above it, a smooth fade between.
      const auto keep = [f](double h) { return PartialWeight(f * h); };
      double v = 0;
      if (wave == "sine") {
        v = std::sin(Tau * p) * keep(1);
      } else if (wave == "tri") {
        // Odd partials at 1/h^2 with alternating sign: a triangle without its alias.
        for (int h = 1; h <= 15; h += 2) v += std::sin(Tau * p * h) / (h * h) * ((h / 2) % 2 ? -1 : 1) * keep(h);
        v *= 8 / (std::numbers::pi * std::numbers::pi);
      } else if (wave == "square") {
        for (int h = 1; h <= 7; h += 2) v += std::sin(Tau * p * h) / h * keep(h);
        v *= 0.9;
      } else if (wave == "saw") {
        for (int h = 1; h <= 8; ++h) v += std::sin(Tau * p * h) / h * (h % 2 ? 1 : -1) * keep(h);
        v *= 0.6;
      } else if (wave == "bell") {
        // Partials of a struck bar: the upper ones die away first.
        v = std::sin(Tau * phase) * keep(1) + 0.45 * std::sin(Tau * phase * 2.756) * std::exp(-t * 9) * keep(2.756) +
            0.25 * std::sin(Tau * phase * 5.404) * std::exp(-t * 18) * keep(5.404);
        v *= 0.7;
      } else if (wave == "pluck") {
        const size_t next = (linePos + 1) % line.size();
        v = line[linePos];
        line[linePos] = 0.5 * (line[linePos] + line[next]) * 0.996;
        linePos = next;
      } else if (wave == "kick") {
        v = std::sin(Tau * phase) * (1 + 0.3 * std::exp(-t * 40));
      } else {
        std::fprintf(stderr, "synth_sounds: %s: unknown wave %s\n", name.c_str(), wave.c_str());
        return;
      }
      Add(first + i, static_cast<float>(v * vol * Envelope(t, dur, o)));
    }
  }

  void Noise(double start, double dur, double vol, const Options& o) {
    const size_t first = static_cast<size_t>(start * SampleRate);
    const size_t count = static_cast<size_t>(dur * SampleRate);
    const double lp0 = o.Get("lp", 8000);
    const double lp1 = o.Get("lpEnd", lp0);
    std::mt19937 noise(static_cast<unsigned>(first * 17 + count));
    std::uniform_real_distribution<double> uniform(-1, 1);
    double y1 = 0;
    double y2 = 0;
    for (size_t i = 0; i < count; ++i) {
      const double t = static_cast<double>(i) / SampleRate;
      const double cutoff = lp0 * std::pow(lp1 / lp0, t / dur);
      const double alpha = 1 - std::exp(-Tau * cutoff / SampleRate);
      // Two one-pole stages: a gentle 12 dB slope.
      y1 += alpha * (uniform(noise) - y1);
      y2 += alpha * (y1 - y2);
      Add(first + i, static_cast<float>(y2 * vol * 2 * Envelope(t, dur, o)));
    }
  }

  void Echo(double delay, double feedback) {
    const size_t d = static_cast<size_t>(delay * SampleRate);
    if (d == 0) return;
    samples.resize(samples.size() + static_cast<size_t>(d * 6), 0.0f);
    for (size_t i = d; i < samples.size(); ++i) samples[i] += static_cast<float>(samples[i - d] * feedback);
  }

  std::vector<int16_t> Finish() const {
    std::vector<float> out = samples;
    if (fixedLength > 0) {
      const size_t n = static_cast<size_t>(fixedLength * SampleRate);
      if (wrap)
        for (size_t i = n; i < out.size(); ++i) out[i % n] += out[i];
      out.resize(n, 0.0f);
    } else {
      // Trim the silent tail, keep a few milliseconds.
      size_t end = out.size();
      while (end > 0 && std::abs(out[end - 1]) < 1e-4f) --end;
      out.resize(std::min(out.size(), end + SampleRate / 200));
    }
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    const float scale = peak > 0 ? static_cast<float>(gain) / peak : 0;
    std::vector<int16_t> pcm(out.size());
    for (size_t i = 0; i < out.size(); ++i) {
      // Short fades at both ends keep the first and last sample from clicking.
      float fade = 1;
      const size_t edge = SampleRate / 500;
      if (!wrap && i < edge) fade = static_cast<float>(i) / edge;
      if (!wrap && out.size() - i < edge) fade = static_cast<float>(out.size() - i) / edge;
      pcm[i] = static_cast<int16_t>(std::lround(std::clamp(out[i] * scale * fade, -1.0f, 1.0f) * 32767));
    }
    return pcm;
  }
};

void Put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i) & 0xFF));
}
void Put16(std::ofstream& out, uint16_t v) {
  out.put(static_cast<char>(v & 0xFF));
  out.put(static_cast<char>(v >> 8));
}

bool WriteWav(const std::string& path, const std::vector<int16_t>& pcm) {
  std::ofstream out(path, std::ios::binary);
  const uint32_t bytes = static_cast<uint32_t>(pcm.size() * 2);
  out.write("RIFF", 4);
  Put32(out, 36 + bytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, SampleRate);
  Put32(out, SampleRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out.write("data", 4);
  Put32(out, bytes);
  for (int16_t s : pcm) Put16(out, static_cast<uint16_t>(s));
  return static_cast<bool>(out.flush());
}

// Splits a recipe line into fixed fields and key=value options.
void Split(const std::string& line, std::vector<std::string>& fields, Options& options) {
  std::istringstream words(line);
  std::string w;
  while (words >> w) {
    const size_t eq = w.find('=');
    if (eq != std::string::npos)
      options.values[w.substr(0, eq)] = std::stod(w.substr(eq + 1));
    else
      fields.push_back(w);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string recipe;
  std::string out;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string key = argv[i];
    if (key == "--recipe")
      recipe = argv[i + 1];
    else if (key == "--out")
      out = argv[i + 1];
  }
  std::ifstream in(recipe);
  if (!in || out.empty()) {
    std::fprintf(stderr, "usage: synth_sounds --recipe RECIPE.txt --out DIR\n");
    return 2;
  }
  std::filesystem::create_directories(out);
  std::vector<Clip> clips;
  std::string line;
  int number = 0;
  bool ok = true;
  while (std::getline(in, line)) {
    ++number;
    if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::vector<std::string> f;
    Options o;
    try {
      Split(line, f, o);
      if (f.empty()) continue;
      const std::string& op = f[0];
      if (op == "clip" && f.size() == 2) {
        clips.emplace_back().name = f[1];
        continue;
      }
      if (clips.empty()) throw std::runtime_error("no clip started");
      Clip& c = clips.back();
      if (op == "gain" && f.size() == 2) {
        c.gain = std::stod(f[1]);
      } else if (op == "length" && f.size() == 2) {
        c.fixedLength = std::stod(f[1]);
      } else if (op == "wrap") {
        c.wrap = true;
      } else if (op == "tone" && (f.size() == 6 || f.size() == 7)) {
        const auto p0 = Pitch(f[4]);
        const auto p1 = f.size() == 7 ? Pitch(f[5]) : p0;
        if (!p0 || !p1) throw std::runtime_error("bad pitch");
        c.Tone(f[1], std::stod(f[2]), std::stod(f[3]), *p0, *p1, std::stod(f.back()), o);
      } else if (op == "seq" && f.size() >= 6) {
        const double start = std::stod(f[2]);
        const double step = std::stod(f[3]);
        const double vol = std::stod(f[4]);
        const double held = o.Get("len", 0.9);
        for (size_t i = 5; i < f.size(); ++i) {
          if (f[i] == "-" || f[i] == "_") continue;
          size_t steps = 1;  // '_' after a note holds it one more step
          while (i + steps < f.size() && f[i + steps] == "_") ++steps;
          const auto p = Pitch(f[i]);
          if (!p) throw std::runtime_error("bad note " + f[i]);
          c.Tone(f[1], start + step * static_cast<double>(i - 5), step * (static_cast<double>(steps) - 1 + held), *p,
                 *p, vol, o);
        }
      } else if (op == "noise" && f.size() == 4) {
        c.Noise(std::stod(f[1]), std::stod(f[2]), std::stod(f[3]), o);
      } else if (op == "echo" && f.size() == 3) {
        c.Echo(std::stod(f[1]), std::stod(f[2]));
      } else {
        throw std::runtime_error("unknown or malformed line");
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "synth_sounds: %s:%d: %s\n", recipe.c_str(), number, e.what());
      ok = false;
    }
  }
  for (const Clip& c : clips) {
    const std::vector<int16_t> pcm = c.Finish();
    if (!tools::WriteThenRename(out + "/" + c.name + ".wav",
                                [&](const std::string& file) { return WriteWav(file, pcm); })) {
      std::fprintf(stderr, "synth_sounds: cannot write %s\n", c.name.c_str());
      ok = false;
    }
  }
  std::printf("synth_sounds: %zu clips written to %s\n", clips.size(), out.c_str());
  return ok ? 0 : 1;
}

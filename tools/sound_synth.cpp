// Writes the game's sounds as WAV files into the folder given on the command line. Everything is
// synthesised from a fixed seed, so every build makes the same files.

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

Samples silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }
double t(size_t i) { return static_cast<double>(i) / kRate; }
double sine(double f, double time) { return std::sin(2 * kPi * f * time); }
// Soft start and end so notes do not click.
double envelope(double time, double length, double attack = 0.01, double release = 0.05) {
  if (time < attack) return time / attack;
  if (time > length - release) return std::max(0.0, (length - time) / release);
  return 1;
}

void addNote(Samples& s, double start, double length, double f, double gain,
             const std::function<double(double, double)>& voice) {
  const size_t from = static_cast<size_t>(start * kRate);
  for (size_t i = 0; i < static_cast<size_t>(length * kRate) && from + i < s.size(); ++i)
    s[from + i] += gain * envelope(t(i), length) * voice(f, t(i));
}

double bell(double f, double time) {
  return (sine(f, time) + 0.4 * sine(2 * f, time) + 0.15 * sine(3 * f, time)) * std::exp(-3 * time);
}
double pad(double f, double time) { return sine(f, time) + 0.3 * sine(2 * f, time) + 0.1 * sine(3 * f, time); }
double midi(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

Samples engineLoop() {
  // 1 s; every partial a whole number of cycles, so the loop joins without a seam.
  Samples s = silence(1.0);
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> n(-1, 1);
  double lp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = t(i);
    double v = 0;
    for (int h = 1; h <= 8; ++h) v += sine(55.0 * h, x) / h;  // sawtooth-like rumble
    v *= 0.6 + 0.4 * (0.5 + 0.5 * sine(20, x));  // cylinder firing pulse
    lp += 0.05 * (n(rng) - lp);
    s[i] = 0.45 * v + 0.25 * lp;
  }
  return s;
}

Samples crash() {
  Samples s = silence(0.9);
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> n(-1, 1);
  double lp = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = t(i);
    lp += 0.3 * (n(rng) - lp);
    s[i] = (0.8 * lp + 0.6 * sine(60 * std::exp(-4 * x), x)) * std::exp(-5 * x) * envelope(x, 0.9, 0.002, 0.1);
  }
  return s;
}

Samples twoTone(double seconds, double a, double b, double step) {
  Samples s = silence(seconds);
  for (double start = 0; start + step <= seconds + 1e-9; start += step)
    addNote(s, start, step, (static_cast<int>(start / step + 0.5) % 2) ? b : a, 0.5,
            [](double f, double x) { return sine(f, x) > 0 ? 0.7 : -0.7; });
  return s;
}

Samples reverseBeeper() {
  Samples s = silence(1.0);
  addNote(s, 0, 0.5, 1000, 0.5, [](double f, double x) { return sine(f, x); });
  return s;
}

Samples carAlarm() {
  Samples s = silence(1.5);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double x = t(i);
    const double f = 900 + 300 * std::sin(2 * kPi * x / 0.75);  // two sweeps, loops cleanly
    phase += 2 * kPi * f / kRate;
    s[i] = 0.5 * (std::sin(phase) > 0 ? 0.8 : -0.8) * envelope(x, 1.5, 0.005, 0.005);
  }
  return s;
}

Samples buttonTap() {
  Samples s = silence(0.08);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.6 * sine(1500, t(i)) * std::exp(-60 * t(i));
  return s;
}

Samples winJingle() {
  Samples s = silence(1.2);
  const int notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) addNote(s, 0.15 * k, k == 3 ? 0.7 : 0.2, midi(notes[k]), 0.35, bell);
  return s;
}

Samples loss() {
  Samples s = silence(1.4);
  const int notes[] = {67, 66, 65, 64};
  for (int k = 0; k < 4; ++k)
    addNote(s, 0.3 * k, k == 3 ? 0.5 : 0.3, midi(notes[k]), 0.3,
            [](double f, double x) { return pad(f, x) * std::exp(-1.5 * x); });
  return s;
}

Samples ambientLoop() {
  // Wind and surf: filtered noise swelling slowly; the end is faded into the start.
  const double seconds = 4, fade = 0.25;
  Samples raw = silence(seconds + fade);
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> n(-1, 1);
  double lp = 0, lp2 = 0;
  for (size_t i = 0; i < raw.size(); ++i) {
    lp += 0.02 * (n(rng) - lp);
    lp2 += 0.2 * (lp - lp2);
    raw[i] = 2.5 * lp2 * (0.6 + 0.4 * std::sin(2 * kPi * t(i) / seconds));
  }
  Samples s(raw.begin(), raw.begin() + static_cast<long>(seconds * kRate));
  const size_t f = static_cast<size_t>(fade * kRate);
  for (size_t i = 0; i < f; ++i) {
    const double w = static_cast<double>(i) / f;
    s[i] = s[i] * w + raw[s.size() + i] * (1 - w);
  }
  return s;
}

Samples menuMusicLoop() {
  // C, A minor, F, G: two seconds each; notes end inside the loop.
  Samples s = silence(8.0);
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  for (int c = 0; c < 4; ++c) {
    for (int k = 0; k < 3; ++k) addNote(s, 2.0 * c, 1.95, midi(chords[c][k]), 0.12, pad);
    addNote(s, 2.0 * c, 0.9, midi(chords[c][0] - 24), 0.25, pad);
    addNote(s, 2.0 * c + 1.0, 0.9, midi(chords[c][0] - 12), 0.2, pad);
    for (int b = 0; b < 4; ++b) addNote(s, 2.0 * c + 0.5 * b, 0.4, midi(chords[c][b % 3] + 12), 0.1, bell);
  }
  return s;
}

Samples sensorTone(double f) {
  // 80 ms holding a whole number of cycles at both rates used below (2100 and 1500 Hz), starting
  // and ending at a zero crossing, so a looped tone (the closest gap) joins without a click.
  Samples s = silence(0.08);
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.8 * sine(f, t(i)) + 0.15 * sine(2 * f, t(i));
  return s;
}

bool write(const std::filesystem::path& dir, const std::string& name, const Samples& s) {
  bp::AudioClip clip;
  clip.sampleRate = kRate;
  clip.channels = 1;
  double peak = 1e-9;
  for (double v : s) peak = std::max(peak, std::abs(v));
  const double scale = peak > 0.95 ? 0.95 / peak : 1.0;  // never clip
  clip.samples.reserve(s.size());
  for (double v : s) clip.samples.push_back(static_cast<int16_t>(std::lround(v * scale * 32767)));
  const auto path = dir / (name + ".wav");
  std::ofstream out(path, std::ios::binary);
  const std::string bytes = bp::encodeWav(clip);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "sound_synth: cannot write %s\n", path.string().c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_synth OUTPUT_DIR\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::pair<const char*, Samples (*)()> sounds[] = {
      {"engine_loop", engineLoop}, {"crash", crash},
      {"obstacle_alarm", [] { return twoTone(0.6, 880, 660, 0.15); }},
      {"reverse_beeper", reverseBeeper}, {"car_alarm", carAlarm}, {"button_tap", buttonTap},
      {"win_jingle", winJingle}, {"loss", loss}, {"ambient_loop", ambientLoop},
      {"menu_music_loop", menuMusicLoop},
      // the parking sensors: a higher tone for the front bumper than for the rear
      {"sensor_front", [] { return sensorTone(2100); }}, {"sensor_rear", [] { return sensorTone(1500); }}};
  for (auto& [name, make] : sounds)
    if (!write(dir, name, make())) return 1;
  return 0;
}

// The audio output on a real SDL device: SDL's "disk" driver writes what the device would play
// to a file, so the whole path from a game clip name to samples is checked without speakers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "frontend/audio/sdl_audio_output.h"

namespace tb::test {
namespace {

TEST(SdlAudioOutput, ANamedClipWithoutSamplesSoundsOnTheDevice) {
  const auto file = std::filesystem::temp_directory_path() / ("tb_audio_" + std::to_string(::getpid()) + ".raw");
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  {
    audio::SdlAudioOutput output;
    std::string error;
    ASSERT_TRUE(output.open(error)) << error;
    // Scene data knows its clips by name and length only.
    auto clip = std::make_shared<const AudioClip>(AudioClip{"CoinSound", 0.32f, 44100, {}});
    EXPECT_EQ(output.audible(clip)->name, "coin");
    VoiceSettings loud;
    loud.volume = 1.0f;
    EXPECT_NE(output.play(clip, loud), 0u);
    // The disk driver writes in real time: wait (generously) for half a second of sound.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline &&
           (!std::filesystem::exists(file) || std::filesystem::file_size(file) < 48000 * 2 * sizeof(float) / 2))
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");

  std::ifstream in(file, std::ios::binary);
  std::vector<float> samples(48000);
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  samples.resize(static_cast<std::size_t>(in.gcount()) / sizeof(float));
  std::filesystem::remove(file);
  ASSERT_GT(samples.size(), 4000u);
  double energy = 0.0;
  for (float s : samples) energy += static_cast<double>(s) * s;
  EXPECT_GT(std::sqrt(energy / static_cast<double>(samples.size())), 0.01) << "the coin was heard";
}

}  // namespace
}  // namespace tb::test

// Cost of one preferences flush: the game flushes at pauses, purchases and tutorial steps, each
// time on the main thread between frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/prefs/preferences_store.h"

namespace {

void BM_PrefsFlush100ChangedKeys(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "tb-prefs-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    auto store = tb::PreferencesStore::open(std::filesystem::path(folder) / "prefs.db");
    // A profile of a realistic size, most of which does not change between flushes.
    for (int i = 0; i < 400; ++i) store.setString("Bear4821_item" + std::to_string(i), "owned");
    store.flush();

    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("Bear4821_counter" + std::to_string(i));
    int round = 0;
    for (auto _ : state) {
      ++round;
      for (const auto& key : keys) store.setInt(key, round);
      benchmark::DoNotOptimize(store.flush());
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsFlush100ChangedKeys)->Unit(benchmark::kMicrosecond);

}  // namespace

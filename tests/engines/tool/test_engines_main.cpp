// test_engines start|stop FOLDER: the PostgreSQL server of one ctest run (a fixture around the
// tests that need it). `start` leaves a keeper process holding the server and writes where it
// listens into FOLDER; the keeper ends it on `stop`, when ctest itself is gone, or after three
// hours, so nothing outlives the run. Where PostgreSQL cannot run, the state says why and the
// tests that need it skip with that message.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "engines/child_process.h"
#include "engines/private_postgres.h"
#include "engines/test_engines.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;
void onStop(int) { stopRequested = 1; }

bool alive(pid_t pid) { return kill(pid, 0) == 0 || errno != ESRCH; }

void writeState(const std::string& folder, const std::string& text) {
  const std::string file = tb::test::engineStateFile(folder);
  std::ofstream(file + ".new") << text;
  std::rename((file + ".new").c_str(), file.c_str());
}

[[noreturn]] void keep(const std::string& folder, pid_t runner) {
  std::signal(SIGTERM, onStop);
  std::signal(SIGINT, SIG_IGN);
  std::string why;
  auto postgres = tb::test::PrivatePostgres::start(why);
  if (!postgres) {
    writeState(folder, "unavailable=" + why + "\n");
    std::_Exit(0);
  }
  writeState(folder, "url=" + postgres->url() + "\nkeeper=" + std::to_string(getpid()) + "\n");
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::hours(3);
  while (!stopRequested && alive(runner) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  postgres.reset();
  std::filesystem::remove(tb::test::engineStateFile(folder));
  std::_Exit(0);
}

int start(const std::string& folder) {
  std::filesystem::create_directories(folder);
  const std::string state = tb::test::engineStateFile(folder);
  std::filesystem::remove(state);
  const pid_t runner = getppid();
  const pid_t keeper = fork();
  if (keeper < 0) return 1;
  if (keeper == 0) {
    setsid();
    // Nothing of ctest's pipes stays open here, or ctest would wait for the keeper.
    std::freopen("/dev/null", "r", stdin);
    std::freopen((folder + "/keeper.log").c_str(), "a", stdout);
    std::freopen((folder + "/keeper.log").c_str(), "a", stderr);
    keep(folder, runner);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string text = tb::test::readFile(state);
    if (text.starts_with("url=")) {
      std::cout << "engines: PostgreSQL for this run at " << text.substr(4, text.find('\n') - 4) << "\n";
      return 0;
    }
    if (text.starts_with("unavailable=")) {
      std::cout << "engines: PostgreSQL unavailable, its tests will skip: " << text.substr(12) << "\n";
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::cerr << "engines: PostgreSQL took too long to start\n";
  kill(keeper, SIGTERM);
  return 1;
}

int stop(const std::string& folder) {
  const std::string text = tb::test::readFile(tb::test::engineStateFile(folder));
  const auto at = text.find("keeper=");
  if (at == std::string::npos) return 0;
  const pid_t keeper = static_cast<pid_t>(std::stol(text.substr(at + 7)));
  kill(keeper, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (alive(keeper) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::cout << "engines: PostgreSQL stopped\n";
  return alive(keeper) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "start") return start(argv[2]);
  if (argc == 3 && std::string(argv[1]) == "stop") return stop(argv[2]);
  std::cerr << "usage: test_engines start|stop FOLDER\n";
  return 2;
}

/*
 * Runs a throwaway PostgreSQL server and creates single databases on it. PrivatePostgres::start()
 * finds the binaries, makes a folder, runs initdb to its end, then launches the server and polls
 * it until a connection succeeds. TestDatabase takes the resulting URL, connects through it to
 * create a database with a unique name, and connects the same way again to drop it. The server
 * must therefore outlive the databases made on it.
 */
#include "engines/private_postgres.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <pqxx/pqxx>
#include <random>
#include <thread>

#include "engines/child_process.h"

namespace tb::test {
namespace fs = std::filesystem;

namespace {

constexpr const char* kUser = "tottlebear";

bool runnable(const fs::path& dir) {
  return access((dir / "initdb").c_str(), X_OK) == 0 && access((dir / "postgres").c_str(), X_OK) == 0;
}

bool accepts(const std::string& url) {
  // A failed connection throws, which during startup just means "not yet".
  try {
    pqxx::connection c(url);
    return c.is_open();
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::string postgresBinaries() {
  // A variable that is set but names no usable folder is passed over, and the search goes on.
  if (const char* env = std::getenv("TB_POSTGRES_BIN"); env && runnable(env)) return env;
  std::vector<fs::path> versions;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
    if (runnable(entry.path() / "bin")) versions.push_back(entry.path() / "bin");
  // Newest version first, compared as numbers: as text, "9" would sort above "16". The number is
  // the name of the folder above bin, so /usr/lib/postgresql/16/bin gives 16.
  std::sort(versions.begin(), versions.end(), [](const fs::path& a, const fs::path& b) {
    return std::atoi(a.parent_path().filename().c_str()) > std::atoi(b.parent_path().filename().c_str());
  });
  if (!versions.empty()) return versions.front().string();
  if (const char* path = std::getenv("PATH")) {
    std::string all = path;
    for (std::size_t start = 0; start <= all.size();) {
      // The last entry has no colon after it, so the end is clamped to the length. For "/a:/b" the
      // entries are 0 to 2 and 3 to 5; start then becomes 6, past the length of 5, and the loop
      // ends.
      const std::size_t end = std::min(all.find(':', start), all.size());
      const fs::path dir = all.substr(start, end - start);
      if (!dir.empty() && runnable(dir)) return dir.string();
      start = end + 1;
    }
  }
  return {};
}

std::unique_ptr<PrivatePostgres> PrivatePostgres::start(std::string& why) {
  const std::string bin = postgresBinaries();
  if (bin.empty()) {
    why = "PostgreSQL's initdb and postgres were not found (scripts/install-deps.sh installs them)";
    return nullptr;
  }
  const auto user = engineUser();
  // From here on an early return destroys this object, which removes the folder. The messages read
  // the log files before that happens.
  std::unique_ptr<PrivatePostgres> pg(new PrivatePostgres);
  pg->folder_ = makeEngineFolder("tb-postgres", user);
  if (pg->folder_.empty()) {
    why = "no temporary folder for PostgreSQL";
    return nullptr;
  }
  const std::string data = pg->folder_ + "/data";
  const std::string log = pg->folder_ + "/server.log";
  SpawnOptions options;
  options.runAs = user;
  options.logFile = pg->folder_ + "/initdb.log";
  if (runToEnd({bin + "/initdb", "-D", data, "-U", kUser, "--auth=trust", "-E", "UTF8", "--no-locale", "--no-sync"},
               options) != 0) {
    why = "initdb failed (" + bin + (user ? ", as " + user->name : "") + "): " + readFile(options.logFile);
    return nullptr;
  }
  options.logFile = log;
  // The signal is tied to the thread that calls start(), so that thread has to live as long as the
  // server is needed.
  options.deathSignal = SIGQUIT;  // PostgreSQL's immediate shutdown
  // The port is free only at the moment it is looked up, so each attempt asks for a new one. The
  // log is opened for appending and keeps the output of all attempts.
  for (int attempt = 0; attempt < 5; ++attempt) {
    pg->port_ = freeLoopbackPort();
    pg->pid_ = spawn({bin + "/postgres", "-D", data, "-p", std::to_string(pg->port_), "-k", pg->folder_, "-c",
                      "listen_addresses=127.0.0.1", "-c", "fsync=off", "-c", "synchronous_commit=off", "-c",
                      "full_page_writes=off", "-c", "max_connections=400", "-c", "shared_buffers=64MB"},
                     options);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
      if (accepts(pg->url())) return pg;
      // An exited child that has not been waited for still answers kill() with signal 0; waitpid
      // is what notices it and collects it.
      if (kill(pg->pid_, 0) != 0 || waitpid(pg->pid_, nullptr, WNOHANG) == pg->pid_) break;  // exited: port taken?
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stopChild(pg->pid_, SIGQUIT);
    pg->pid_ = -1;
  }
  why = "postgres did not start: " + readFile(log);
  return nullptr;
}

PrivatePostgres::~PrivatePostgres() {
  // The server must be gone before its folder is removed, as it still writes there. With a pid of
  // -1 this call does nothing.
  stopChild(pid_, SIGQUIT);
  removeFolder(folder_);
}

std::string PrivatePostgres::url(const std::string& database) const {
  return "postgresql://" + std::string(kUser) + "@127.0.0.1:" + std::to_string(port_) + "/" + database;
}

TestDatabase::TestDatabase(const std::string& serverUrl) : adminUrl_(serverUrl) {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The process id separates test programs running at once, the atomic counter separates databases
  // within one program, and the random part guards against names left by an earlier process with
  // the same id.
  name_ = "tb_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" + std::to_string(rd() % 100000);
  pqxx::connection admin(adminUrl_);
  // PostgreSQL refuses CREATE DATABASE inside a transaction block, hence the nontransaction. The
  // same holds for the drop.
  pqxx::nontransaction tx(admin);
  tx.exec("CREATE DATABASE " + tx.quote_name(name_));
  // Replaces what follows the last slash: ".../postgres" becomes, for example,
  // ".../tb_4321_0_777".
  url_ = adminUrl_.substr(0, adminUrl_.rfind('/') + 1) + name_;
}

TestDatabase::~TestDatabase() {
  try {
    pqxx::connection admin(adminUrl_);
    pqxx::nontransaction tx(admin);
    // FORCE ends sessions still open on the database, which would otherwise make the drop fail. An
    // exception leaving a destructor would end the program, so it is caught here.
    tx.exec("DROP DATABASE IF EXISTS " + tx.quote_name(name_) + " WITH (FORCE)");
  } catch (const std::exception&) {
    // The server is gone with its databases.
  }
}

}  // namespace tb::test

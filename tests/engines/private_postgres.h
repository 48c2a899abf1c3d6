#pragma once
// A PostgreSQL server of the tests' own: a fresh cluster in a temporary folder, listening on a
// free loopback port (and a socket in that folder), fast and unsafe (no fsync: the data dies
// with it anyway). It stops, and its folder goes, with this object or with the process that
// started it.
#include <sys/types.h>

#include <memory>
#include <string>

namespace tb::test {

class PrivatePostgres {
 public:
  // Null with `why` set when the PostgreSQL binaries are missing or will not run here.
  static std::unique_ptr<PrivatePostgres> start(std::string& why);
  ~PrivatePostgres();
  PrivatePostgres(const PrivatePostgres&) = delete;
  PrivatePostgres& operator=(const PrivatePostgres&) = delete;

  int port() const { return port_; }
  pid_t pid() const { return pid_; }
  const std::string& folder() const { return folder_; }
  // A URL for a database on it (which must exist, see TestDatabase).
  std::string url(const std::string& database = "postgres") const;

 private:
  PrivatePostgres() = default;
  std::string folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// Finds the folder of initdb and postgres: TB_POSTGRES_BIN, then Debian's versioned folders,
// then PATH. Empty when none is there.
std::string postgresBinaries();

// A database of its own for one test, dropped afterwards.
class TestDatabase {
 public:
  explicit TestDatabase(const std::string& serverUrl);  // a URL ending in "/" + a database to connect to
  ~TestDatabase();
  const std::string& url() const { return url_; }
  const std::string& name() const { return name_; }

 private:
  std::string adminUrl_;
  std::string name_;
  std::string url_;
};

}  // namespace tb::test

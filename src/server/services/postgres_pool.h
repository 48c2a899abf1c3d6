#pragma once
// Connections to PostgreSQL for one server process: opened as needed up to a maximum (a
// handler thread waits only when every one is busy), each with the store's prepared
// statements. A call runs as one transaction; one that lost a lock race (deadlock or
// serialization failure) is run again, and a connection that broke is replaced.
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <pqxx/pqxx>
#include <string>
#include <vector>

namespace tb::services {

class PostgresPool {
 public:
  using Prepare = std::function<void(pqxx::connection&)>;
  PostgresPool(std::string url, int maxConnections, Prepare prepare);
  ~PostgresPool();

  // Runs `work` in a transaction of type Tx on a pooled connection and commits; the answer is
  // what `work` answered. Work that throws is rolled back.
  template <typename Tx, typename Work>
  auto run(Work&& work) {
    for (int attempt = 1;; ++attempt) {
      Lease lease(*this);
      try {
        Tx tx(*lease);
        if constexpr (std::is_void_v<decltype(work(tx))>) {
          work(tx);
          tx.commit();
          return;
        } else {
          auto result = work(tx);
          tx.commit();
          return result;
        }
      } catch (const pqxx::transaction_rollback&) {
        if (attempt >= kAttempts) throw;
      } catch (const pqxx::in_doubt_error&) {
        lease.broken();
        throw;  // the commit may have happened: never run it twice
      } catch (const pqxx::broken_connection&) {
        lease.broken();
        if (attempt >= kAttempts) throw;
      }
    }
  }

  // A connection for schema work at start, outside the pool.
  std::unique_ptr<pqxx::connection> connectDirect() const;

 private:
  static constexpr int kAttempts = 3;

  class Lease {
   public:
    explicit Lease(PostgresPool& pool) : pool_(pool), connection_(pool.take()) {}
    ~Lease() { pool_.giveBack(std::move(connection_), broken_); }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    pqxx::connection& operator*() const { return *connection_; }
    void broken() { broken_ = true; }

   private:
    PostgresPool& pool_;
    std::unique_ptr<pqxx::connection> connection_;
    bool broken_ = false;
  };

  std::unique_ptr<pqxx::connection> take();
  void giveBack(std::unique_ptr<pqxx::connection> connection, bool broken);

  std::string url_;
  int maxConnections_;
  Prepare prepare_;
  std::mutex mutex_;
  std::condition_variable available_;
  std::vector<std::unique_ptr<pqxx::connection>> idle_;
  int open_ = 0;  // idle and leased
};

// The URL without its password, for log lines.
std::string describePostgresUrl(const std::string& url);
bool isPostgresUrl(const std::string& text);

}  // namespace tb::services

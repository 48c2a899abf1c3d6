#include "server/services/postgres_pool.h"

#include <algorithm>
#include <regex>

namespace tb::services {

PostgresPool::PostgresPool(std::string url, int maxConnections, Prepare prepare)
    : url_(std::move(url)), maxConnections_(std::max(1, maxConnections)), prepare_(std::move(prepare)) {}

PostgresPool::~PostgresPool() = default;

std::unique_ptr<pqxx::connection> PostgresPool::connectDirect() const {
  return std::make_unique<pqxx::connection>(url_);
}

std::unique_ptr<pqxx::connection> PostgresPool::take() {
  {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty() || open_ < maxConnections_; });
    if (!idle_.empty()) {
      auto connection = std::move(idle_.back());
      idle_.pop_back();
      return connection;
    }
    ++open_;  // reserved; connecting happens outside the lock
  }
  try {
    auto connection = connectDirect();
    prepare_(*connection);
    return connection;
  } catch (...) {
    std::lock_guard lock(mutex_);
    --open_;
    available_.notify_one();
    throw;
  }
}

void PostgresPool::giveBack(std::unique_ptr<pqxx::connection> connection, bool broken) {
  {
    std::lock_guard lock(mutex_);
    if (broken || !connection || !connection->is_open())
      --open_;
    else
      idle_.push_back(std::move(connection));
  }
  available_.notify_one();
}

std::string describePostgresUrl(const std::string& url) {
  // postgresql://user:secret@host/db -> postgresql://user:***@host/db
  static const std::regex password(R"(^([a-z]+://[^:/@]*):[^@]*@)");
  return std::regex_replace(url, password, "$1:***@");
}

bool isPostgresUrl(const std::string& text) {
  return text.starts_with("postgresql://") || text.starts_with("postgres://");
}

}  // namespace tb::services

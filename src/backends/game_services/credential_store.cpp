/*
 * Keeps one sign-in as a JSON file that its owner alone may read. save writes the whole text to a
 * temporary file and renames it over the old one, so a reader finds either the old sign-in or the
 * new one, never a part. load hands it out only to the scope it was saved for. Nothing is cached
 * or locked, and saves share one temporary name, so they must not overlap.
 */
#include "backends/game_services/credential_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace tb {
namespace {

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    // write may take only part of the text: if 200 of 300 bytes go out, the next round sends the
    // remaining 100. A call interrupted by a signal is repeated.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

CredentialStore::CredentialStore(std::filesystem::path dataDir) : dir_(std::move(dataDir)), path_(dir_ / kFileName) {}

std::optional<StoredCredentials> CredentialStore::load(const std::string& scope) const {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return std::nullopt;
  // Someone widened the permissions: narrow them again before trusting the file further.
  struct stat info {};
  // 077 picks the group and other bits: 0644 leaves 044 and is narrowed, 0600 leaves 0 and is not.
  if (::stat(path_.c_str(), &info) == 0 && (info.st_mode & 077) != 0) ::chmod(path_.c_str(), 0600);
  std::ifstream in(path_, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // An empty or damaged file is marked as discarded instead of throwing.
  const auto json = nlohmann::json::parse(text.str(), nullptr, false);
  if (json.is_discarded() || !json.is_object() || !json.contains("refreshToken") || !json["refreshToken"].is_string()) {
    tb::logWarning("game services: the stored sign-in could not be read; sign in again");
    return std::nullopt;
  }
  auto text_of = [&](const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  StoredCredentials creds{text_of("scope"), text_of("refreshToken"), text_of("playerId"), text_of("displayName")};
  // Another server's sign-in is passed over quietly and stays on disk until the next save or
  // clear.
  if (creds.scope != scope || creds.refreshToken.empty()) return std::nullopt;
  return creds;
}

bool CredentialStore::save(const StoredCredentials& credentials) const {
  std::error_code ec;
  // An error here is not examined; without the directory, opening the temporary file fails and is
  // logged.
  std::filesystem::create_directories(dir_, ec);
  const nlohmann::json json = {{"scope", credentials.scope},
                               {"refreshToken", credentials.refreshToken},
                               {"playerId", credentials.playerId},
                               {"displayName", credentials.displayName}};
  const std::string text = json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  // It sits beside the target because rename cannot cross file systems. A leftover from an
  // interrupted save is removed first, since O_EXCL refuses an existing file.
  const std::filesystem::path temp = path_.string() + ".tmp";
  ::unlink(temp.c_str());
  // Created 0600 from the first byte, so the token is never readable by others, not even briefly.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    tb::logWarning("game services: cannot write the sign-in file in " + dir_.string());
    return false;
  }
  // The data is flushed before the rename, so the final name does not point at text still
  // unwritten. If any step fails, the earlier sign-in stays in place.
  const bool written = writeAll(fd, text) && ::fchmod(fd, 0600) == 0 && ::fsync(fd) == 0;
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path_.c_str()) != 0) {
    ::unlink(temp.c_str());
    tb::logWarning("game services: cannot write the sign-in file in " + dir_.string());
    return false;
  }
  return true;
}

// A file that is already gone is no error, and the error code keeps other failures from throwing.
void CredentialStore::clear() const {
  std::error_code ec;
  std::filesystem::remove(path_, ec);
}

}  // namespace tb

#pragma once
// The refresh token that lets the game sign in again on the next start. It lives in one file
// in the data folder, readable by its owner only (0600), written atomically; never in the
// preferences store and never in the log.
#include <filesystem>
#include <optional>
#include <string>

namespace tb {

struct StoredCredentials {
  std::string scope;  // the server the token belongs to; a token is never sent to another
  std::string refreshToken;
  std::string playerId;
  std::string displayName;
};

class CredentialStore {
 public:
  static constexpr const char* kFileName = "game_services_credentials.json";

  explicit CredentialStore(std::filesystem::path dataDir);

  // Nothing when there is no file, it cannot be read, or it belongs to another scope.
  std::optional<StoredCredentials> load(const std::string& scope) const;
  bool save(const StoredCredentials& credentials) const;
  void clear() const;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path path_;
};

}  // namespace tb

#pragma once
// Password hashes: argon2id through libsodium. The default cost is OWASP's minimum for argon2id
// (19 MiB, two passes, one lane); tests may lower it, never below the library's floor.
#include <cstddef>
#include <semaphore>
#include <string>

namespace tb::services {

struct PasswordCost {
  unsigned long long opsLimit = 2;
  std::size_t memLimitBytes = 19u * 1024u * 1024u;
};

class PasswordHasher {
 public:
  // `maxConcurrent` bounds the memory that hashing can take at once.
  explicit PasswordHasher(const PasswordCost& cost, int maxConcurrent = 4);

  // Empty on failure (out of memory).
  std::string hash(const std::string& password);
  bool verify(const std::string& storedHash, const std::string& password);
  // The stored hash was made with a weaker cost than the current one.
  bool needsRehash(const std::string& storedHash) const;
  // Spends the time of a verification, so an unknown name answers as slowly as a known one.
  void verifyDummy(const std::string& password);

  const PasswordCost& cost() const { return cost_; }

 private:
  PasswordCost cost_;
  std::counting_semaphore<64> slots_;
  std::string dummyHash_;
};

}  // namespace tb::services

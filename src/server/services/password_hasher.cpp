/*
 * Hashes and checks passwords with libsodium's Argon2id. Hashing and verifying each hold a
 * semaphore slot while they run, which bounds how many run at once and so their total memory.
 */
#include "server/services/password_hasher.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

namespace tb::services {
namespace {

// Holds one slot for its lifetime, so every return path gives it back; the constructor blocks
// while none is free.
class Slot {
 public:
  explicit Slot(std::counting_semaphore<64>& s) : s_(s) { s_.acquire(); }
  ~Slot() { s_.release(); }
  Slot(const Slot&) = delete;
  Slot& operator=(const Slot&) = delete;

 private:
  std::counting_semaphore<64>& s_;
};

}  // namespace

PasswordHasher::PasswordHasher(const PasswordCost& cost, int maxConcurrent)
    : cost_{std::max<unsigned long long>(cost.opsLimit, crypto_pwhash_argon2id_OPSLIMIT_MIN),
            std::max<std::size_t>(cost.memLimitBytes, crypto_pwhash_argon2id_MEMLIMIT_MIN)},
      slots_(std::clamp(maxConcurrent, 1, 64)) {
  // Must precede the dummy hash, which already uses the library, cost_ and slots_.
  if (sodium_init() < 0) throw std::runtime_error("libsodium could not be initialised");
  dummyHash_ = hash("a password nobody has");
}

std::string PasswordHasher::hash(const std::string& password) {
  Slot slot(slots_);
  char out[crypto_pwhash_STRBYTES];
  // Fails mostly when the memory cannot be had; callers must treat the empty string as failure.
  if (crypto_pwhash_str_alg(out, password.data(), password.size(), cost_.opsLimit, cost_.memLimitBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0)
    return {};
  return out;
}

bool PasswordHasher::verify(const std::string& storedHash, const std::string& password) {
  Slot slot(slots_);
  return crypto_pwhash_str_verify(storedHash.c_str(), password.data(), password.size()) == 0;
}

bool PasswordHasher::needsRehash(const std::string& storedHash) const {
  return crypto_pwhash_str_needs_rehash(storedHash.c_str(), cost_.opsLimit, cost_.memLimitBytes) != 0;
}

// Costs as much as a real check at the current settings; the result is dropped.
void PasswordHasher::verifyDummy(const std::string& password) { verify(dummyHash_, password); }

}  // namespace tb::services

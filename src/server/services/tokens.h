#pragma once
// Random identifiers and secrets. Session tokens carry 256 random bits; the server keeps only
// their BLAKE2b hash, so a copy of the database opens no session.
#include <string>

namespace tb::services {

// `bytes` random bytes as unpadded URL-safe base64.
std::string randomToken(std::size_t bytes = 32);
// `bytes` random bytes as lower-case hex.
std::string randomHex(std::size_t bytes);
std::string hashToken(const std::string& token);

std::string toBase64(const std::string& bytes);
// False when `text` is not standard padded base64.
bool fromBase64(const std::string& text, std::string& bytes);

}  // namespace tb::services

// libFuzzer target for the rooms message decoders. Any input must be decoded or refused without
// a crash, a sanitizer report or a large allocation; whatever decodes must re-encode to bytes that
// decode again to the same bytes (a stable round trip).
//
// Build (from the repository root):
//   clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -Isrc \
//     tests/fuzz/rooms_decoder_fuzz.cpp src/server/rooms/protocol/*.cpp -o rooms_decoder_fuzz
// Run, starting from the seed messages in tests/fuzz/rooms_corpus (copied, since libFuzzer adds to it):
//   mkdir -p corpus && cp tests/fuzz/rooms_corpus/* corpus/
//   ./rooms_decoder_fuzz -max_len=20000 -rss_limit_mb=512 -max_total_time=300 corpus
#include <cstdint>
#include <cstdlib>
#include <span>

#include "server/rooms/protocol/codec.h"

namespace {

template <class Message, class Decode>
void roundTrip(std::span<const std::uint8_t> input, Decode decode) {
  std::optional<Message> first = decode(input, nullptr);
  if (!first) return;
  const tb::rooms::Bytes once = tb::rooms::encode(*first);
  std::optional<Message> second = decode(once, nullptr);
  if (!second || tb::rooms::encode(*second) != once) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> input(data, size);
  roundTrip<tb::rooms::ClientMessage>(input, tb::rooms::decodeClientMessage);
  roundTrip<tb::rooms::ServerMessage>(input, tb::rooms::decodeServerMessage);
  if (auto values = tb::rooms::decodeStreamValues(input)) {
    const tb::rooms::Bytes once = tb::rooms::encodeStreamValues(*values);
    auto again = tb::rooms::decodeStreamValues(once);
    if (!again || *again != *values) std::abort();
  }
  (void)tb::rooms::peekMessageType(input);
  return 0;
}

#pragma once
// Sizes fixed by the wire format itself. Both ends hold to them: a client refuses to send what
// the server would reject, and the decoders refuse anything larger before allocating for it.
#include <cstddef>
#include <cstdint>

namespace tb::rooms::wire {

inline constexpr int kProtocolVersion = 3;
// The oldest protocol a server still seats: a version-2 client is never redirected.
inline constexpr int kOldestProtocolVersion = 2;
inline constexpr int kFirstRedirectingVersion = 3;
inline constexpr std::uint16_t kDefaultPort = 5055;

// ENet channels: everything is reliable and ordered except the state streams.
inline constexpr std::uint8_t kReliableChannel = 0;
inline constexpr std::uint8_t kStreamChannel = 1;
inline constexpr std::size_t kChannelCount = 2;

inline constexpr std::size_t kMaxMessageBytes = 16 * 1024;
inline constexpr std::size_t kMaxNameBytes = 64;  // room, template, scene, nickname
inline constexpr std::size_t kMaxVersionBytes = 32;
inline constexpr std::size_t kMaxKeyBytes = 64;
inline constexpr std::size_t kMaxStringValueBytes = 256;
inline constexpr std::size_t kMaxMessageText = 256;  // error texts
inline constexpr std::size_t kMaxHostBytes = 255;    // a redirect's host name or address
inline constexpr std::size_t kMaxPropertiesPerMessage = 64;
inline constexpr std::size_t kMaxKeyListEntries = 16;  // lobby-visible, shared and master key lists
inline constexpr std::size_t kMaxStreamBytes = 1024;
inline constexpr std::size_t kMaxStreamValues = 64;
inline constexpr std::size_t kMaxStreamEntries = 64;  // per batch message
inline constexpr std::size_t kMaxRoomsPerList = 64;   // per room-list message; longer lists come in parts

// Server messages may echo a full client message plus a few fields.
inline constexpr std::size_t kMaxServerMessageBytes = 2 * kMaxMessageBytes;

// msgpack unpack limits: no array, map or string of the format is longer than these.
inline constexpr std::size_t kUnpackMaxArray = 128;
inline constexpr std::size_t kUnpackMaxMap = kMaxPropertiesPerMessage;
inline constexpr std::size_t kUnpackMaxStr = kMaxStringValueBytes;
inline constexpr std::size_t kUnpackMaxBin = kMaxStreamBytes;
inline constexpr std::size_t kUnpackMaxDepth = 6;

// Stream batches are split so each fits one datagram and is never fragmented.
inline constexpr std::size_t kStreamBatchBudget = 1100;
// Room-list parts are cut once they pass this size.
inline constexpr std::size_t kRoomListBudget = 8 * 1024;

// ENet caps: far below its 32 MiB defaults, so no peer can make us hold large buffers.
inline constexpr std::size_t kEnetMaxPacketBytes = 32 * 1024;
inline constexpr std::size_t kEnetMaxWaitingBytes = 64 * 1024;

}  // namespace tb::rooms::wire

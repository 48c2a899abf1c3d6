#pragma once
// Encoding and decoding of whole messages. Decoding never throws and never trusts a length:
// msgpack runs with small unpack limits, and every field goes through WireReader.
#include <optional>
#include <span>
#include <string>

#include "server/rooms/protocol/messages.h"

namespace tb::rooms {

Bytes encode(const ClientMessage& message);
Bytes encode(const ServerMessage& message);
// Into `out` (cleared first), so a sender can keep one buffer for every message.
void encode(const ServerMessage& message, Bytes& out);

// On failure returns nullopt and, when given, sets `error` to a short reason.
std::optional<ClientMessage> decodeClientMessage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
std::optional<ServerMessage> decodeServerMessage(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// The server's path for its most frequent message: a StreamWrite checked exactly as
// decodeClientMessage checks it, its entries handed back as views into `bytes`.
bool decodeStreamWrite(std::span<const std::uint8_t> bytes, std::vector<StreamEntryView>& entries,
                       std::string* error = nullptr);

// The type of a message, read without decoding the rest (for error replies to bad messages).
std::optional<MessageType> peekMessageType(std::span<const std::uint8_t> bytes);

Bytes encodeStreamValues(const StreamValues& values);
std::optional<StreamValues> decodeStreamValues(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

// Pieces the server assembles itself, to encode a shared part once for many receivers.
Bytes encodeListedRoom(const msg::ListedRoom& room);
Bytes encodeRoomListParts(bool reset, bool more, int playersOnline, const std::vector<const Bytes*>& rooms);
void encodeStreamRelay(std::uint64_t roomOrder, std::span<const StreamEntryView> entries, Bytes& out);

}  // namespace tb::rooms

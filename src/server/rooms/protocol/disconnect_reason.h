#pragma once
// The 32-bit code an ENet disconnect carries, telling the other end why it was let go.
#include <cstdint>

#include "platform/services/rooms_service.h"

namespace tb::rooms {

enum class DisconnectReason : std::uint32_t {
  None = 0,  // also what a timed-out connection reports
  ClientRequest = 1,
  ServerFull = 2,
  TooManyFromAddress = 3,
  ProtocolMismatch = 4,
  Kicked = 5,
  ProtocolViolation = 6,
  RateLimited = 7,
  ServerShutdown = 8,
  HandshakeTimeout = 9,
};

// What the client reports for a disconnect the server initiated (or a silence, for None).
inline DisconnectCause causeFromReason(std::uint32_t reason) {
  switch (static_cast<DisconnectReason>(reason)) {
    case DisconnectReason::ServerFull:
    case DisconnectReason::TooManyFromAddress:
      return DisconnectCause::ServerFull;
    case DisconnectReason::ProtocolMismatch:
    case DisconnectReason::HandshakeTimeout:
      return DisconnectCause::ConnectionRefused;
    case DisconnectReason::Kicked:
      return DisconnectCause::Kicked;
    case DisconnectReason::ProtocolViolation:
      return DisconnectCause::ProtocolViolation;
    case DisconnectReason::RateLimited:
      return DisconnectCause::RateLimited;
    case DisconnectReason::ServerShutdown:
      return DisconnectCause::ServerShutdown;
    case DisconnectReason::ClientRequest:
      return DisconnectCause::ClientDisconnect;
    case DisconnectReason::None:
      break;
  }
  return DisconnectCause::Timeout;
}

}  // namespace tb::rooms

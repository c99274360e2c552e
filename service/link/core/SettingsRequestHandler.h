// Serves one settings-link request: request bytes in, reply bytes out.
#pragma once

#include <cstddef>
#include <cstdint>

#include "service/link/core/SettingsLinkHost.h"
#include "shared/core/SettingsLink.h"

namespace corv {

struct SettingsReply {
  uint8_t Bytes[kSettingsMessageMax];
  size_t Length = 0;  // 0: the request has no reply
};

enum class RequestOutcome {
  Served,     // a known command, well-formed; handled
  Ignored,    // fewer than 4 bytes, or a command that is not part of the link
  Malformed,  // Length or a count disagrees with the bytes, or a limit is exceeded:
              // nothing changed; a command that has a reply still gets its empty shape
};

// How a command's reply looks.
enum class ReplyShape {
  None,    // no reply
  Count,   // a bare u32, no header
  Record,  // header and one fixed record of ReplySize bytes
  Block,   // header and a counted block of whole elements
};

// What the server knows of one command of the link: the body bytes a
// well-formed request carries at least and the shape of its reply.
struct SettingsCommandShape {
  SettingsCommand Command;
  size_t RequestSize;
  ReplyShape Reply;
  size_t ReplySize;  // body bytes of a Record reply; 0 otherwise
};

// The command's shape; null for a code that is not part of the link.
const SettingsCommandShape* FindSettingsCommandShape(uint16_t command);

// Handles one request message of `length` bytes (at most kSettingsMessageMax
// are looked at). Every known command that has a reply gets exactly one reply
// of its normal shape, also when the tablet handle or the profile names
// nothing or the request is malformed, so a client never waits for ever.
// The caller keeps the tablet list stable (the service holds its tablet-list
// lock) for the duration of the call.
RequestOutcome HandleRequest(const uint8_t* request, size_t length, SettingsLinkHost& host,
                             SettingsReply& reply);

}  // namespace corv

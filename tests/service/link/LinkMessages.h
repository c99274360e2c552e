// Builds settings-link messages and reads replies in tests.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "shared/core/SettingsLink.h"
#include "shared/core/WireText.h"

namespace corv::test {

using Bytes = std::vector<uint8_t>;

// The length field counts the four header bytes as well, so an eight-byte handle gives a message
// of 12 bytes with 12 in its header. The body may be null only when bodyLength is 0.
inline Bytes Message(SettingsCommand command, const void* body, size_t bodyLength) {
  Bytes message(4 + bodyLength);
  wire::SettingsMessageHeader header{static_cast<uint16_t>(message.size()),
                                     static_cast<uint16_t>(command)};
  std::memcpy(message.data(), &header, 4);
  if (bodyLength) std::memcpy(message.data() + 4, body, bodyLength);
  return message;
}

inline Bytes Message(SettingsCommand command) { return Message(command, nullptr, 0); }

template <typename Record>
Bytes Message(SettingsCommand command, const Record& record) {
  // The record goes out as its raw bytes, so it has to be a trivially copyable type laid out
  // exactly as on the wire.
  return Message(command, &record, sizeof(record));
}

inline Bytes HandleMessage(SettingsCommand command, uint64_t handle) {
  return Message(command, &handle, sizeof(handle));
}

// A FunctionArrayBlock or AppListBlock message: the header record, then elements.
template <typename Header, typename Element>
Bytes BlockMessage(SettingsCommand command, const Header& header, const std::vector<Element>& elements) {
  Bytes body(sizeof(Header) + elements.size() * sizeof(Element));
  std::memcpy(body.data(), &header, sizeof(Header));
  // An empty vector may return null from data(), which memcpy must not be given even for zero
  // bytes.
  if (!elements.empty()) {
    std::memcpy(body.data() + sizeof(Header), elements.data(), elements.size() * sizeof(Element));
  }
  return Message(command, body.data(), body.size());
}

template <typename T>
T ReadAt(const Bytes& bytes, size_t offset) {
  T value{};
  // A read that would run past the end gives a zero value instead of failing, so check the size
  // first where zero is a plausible answer. A uint64_t at offset 4 needs at least 12 bytes.
  if (offset + sizeof(T) <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof(T));
  return value;
}

// Sets a text field of a packed record.
template <typename Record>
void SetText(Record& record, size_t fieldOffset, size_t units, const std::u16string& text) {
  // The offset counts bytes from the start of the record, hence the byte pointer. It also avoids
  // forming a pointer to a text field that may be misaligned in a packed record.
  WriteWireText(reinterpret_cast<uint8_t*>(&record) + fieldOffset, units, text);
}

template <typename Record>
std::u16string GetText(const Record& record, size_t fieldOffset, size_t units) {
  return ReadWireText(reinterpret_cast<const uint8_t*>(&record) + fieldOffset, units);
}

inline wire::KeyFunction WireKey(uint32_t code, const std::u16string& keyStroke,
                                 const std::u16string& appPath = u"") {
  // Starting from zero gives the fields not set here a fixed value, so tests can compare whole
  // records with memcmp.
  wire::KeyFunction k{};
  k.FunctionCode = code;
  SetText(k, offsetof(wire::KeyFunction, KeyStroke), kKeyStrokeUnits, keyStroke);
  SetText(k, offsetof(wire::KeyFunction, AppPath), kAppPathUnits, appPath);
  return k;
}

inline wire::TouchFunction WireTouch(const std::u16string& name, uint32_t code,
                                     const std::u16string& keyStroke) {
  wire::TouchFunction t{};
  SetText(t, offsetof(wire::TouchFunction, TouchName), kTouchNameUnits, name);
  // The nested key record is built with an empty application path.
  t.Function = WireKey(code, keyStroke);
  return t;
}

inline wire::ApplicationEntry WireApp(const std::u16string& name, const std::u16string& path) {
  wire::ApplicationEntry e{};
  SetText(e, offsetof(wire::ApplicationEntry, Name), kAppNameUnits, name);
  SetText(e, offsetof(wire::ApplicationEntry, FullPath), kAppFullPathUnits, path);
  return e;
}

}  // namespace corv::test

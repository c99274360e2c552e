// The requests of one fuzz input: messages back to back, as a client writes
// them, each as long as its header's Length says. A Length shorter than a
// header or longer than the bytes left makes the rest of the input one last
// request, whose Length disagrees with its size. No byte value is reserved,
// so every field of a request (a ResetItem of -1 among them) can be sent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace corv::test {

// Calls visit(bytes, length) for each request in order; an empty input is one
// empty request.
template <typename Visit>
void ForEachRequest(const uint8_t* data, size_t size, Visit&& visit) {
  size_t start = 0;
  do {
    const size_t left = size - start;
    size_t length = left;
    if (left >= 4) {
      uint16_t declared;
      std::memcpy(&declared, data + start, sizeof declared);
      if (declared >= 4 && declared <= left) length = declared;
    }
    visit(data + start, length);
    start += length;
  } while (start < size);
}

}  // namespace corv::test

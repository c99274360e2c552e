// Reading a file over HTTP(S) with WinInet, with bounded time-outs so that a
// server that does not answer ends the read instead of holding the thread.
// Blocking: call it from a worker thread only.
#pragma once

#include <windows.h>
#include <wininet.h>

#include <cstdint>
#include <string>

namespace corv {

class InternetFile {
 public:
  InternetFile() = default;
  ~InternetFile() { Close(); }
  InternetFile(const InternetFile&) = delete;
  InternetFile& operator=(const InternetFile&) = delete;

  // A cached copy may serve. False on any internet error.
  bool Open(const std::wstring& url);
  // Reads up to size bytes; 0 in read at the end. False on an error.
  bool Read(void* buffer, DWORD size, DWORD& read);
  void Close();

 private:
  HINTERNET session_ = nullptr;
  HINTERNET file_ = nullptr;
};

// The whole text at url, at most maxBytes of it; false on any internet error.
bool ReadInternetText(const std::wstring& url, size_t maxBytes, std::string& text);

}  // namespace corv

// Downloading a file over HTTP(S) with WinHTTP, always from the server, with
// bounded time-outs. Closing it before the end of the body drops the
// connection: nothing more of the body is read (WinINet, used for the short
// manifest, first reads whatever of the body has arrived, which on a fast
// link is the whole rest of a large file).
// Blocking: call it from a worker thread only. Kept apart from
// InternetFile.h, whose header cannot be included beside this one's.
#pragma once

#include <windows.h>
#include <winhttp.h>

#include <cstdint>
#include <string>

namespace corv {

class HttpFile {
 public:
  HttpFile() = default;
  ~HttpFile() { Close(); }
  HttpFile(const HttpFile&) = delete;
  HttpFile& operator=(const HttpFile&) = delete;

  // Sends the request and reads the response header. False on any error, or
  // when the server answers with anything but the file (status 200).
  bool Open(const std::wstring& url);
  // The length the response header states; -1 when it states none.
  int64_t ContentLength() const;
  // Reads up to size bytes; 0 in read at the end. False on an error.
  bool Read(void* buffer, DWORD size, DWORD& read);
  void Close();

 private:
  HINTERNET session_ = nullptr;
  HINTERNET connection_ = nullptr;
  HINTERNET request_ = nullptr;
};

}  // namespace corv

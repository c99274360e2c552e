/*
 * Fetches a URL through WinInet, either block by block or, for short texts, in one call with a
 * size limit. A file object holds a session handle and the URL handle opened from it; Open builds
 * both or leaves neither, and Read works only between a successful Open and Close.
 */
#include "settings/pages/about/InternetFile.h"

namespace corv {
namespace {
// Applies to connecting, sending and receiving separately, so one Open can last longer than this.
constexpr DWORD kTimeoutMs = 15000;
}

bool InternetFile::Open(const std::wstring& url) {
  Close();
  session_ = InternetOpenW(L"Lantrel", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  if (!session_) return false;
  DWORD timeout = kTimeoutMs;
  // Set on the session before the URL is opened, because handles made from a session take over its
  // options at that moment.
  for (DWORD option : {INTERNET_OPTION_CONNECT_TIMEOUT, INTERNET_OPTION_SEND_TIMEOUT,
                       INTERNET_OPTION_RECEIVE_TIMEOUT}) {
    InternetSetOptionW(session_, option, &timeout, sizeof timeout);
  }
  file_ = InternetOpenUrlW(session_, url.c_str(), nullptr, 0, 0, 0);
  if (!file_) {
    Close();
    return false;
  }
  // An error page is not the file asked for.
  DWORD status = 0, length = sizeof status;
  // The number flag delivers the code as a DWORD, so length has to start as its size. A 404, for
  // instance, closes both handles and fails.
  if (HttpQueryInfoW(file_, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &length, nullptr) &&
      status != 200) {
    Close();
    return false;
  }
  return true;
}

bool InternetFile::Read(void* buffer, DWORD size, DWORD& read) {
  read = 0;
  return file_ && InternetReadFile(file_, buffer, size, &read);
}

void InternetFile::Close() {
  // The URL handle goes before the session it came from. Clearing both lets Open and the
  // destructor call this at any time.
  if (file_) InternetCloseHandle(file_);
  if (session_) InternetCloseHandle(session_);
  file_ = session_ = nullptr;
}

// The caller's text changes only on success; an error halfway discards what was read.
bool ReadInternetText(const std::wstring& url, size_t maxBytes, std::string& text) {
  InternetFile file;
  if (!file.Open(url)) return false;
  std::string result;
  char block[512];
  while (result.size() < maxBytes) {
    DWORD read = 0;
    // The last block is trimmed to the limit: with maxBytes 1000 the reads ask for 512 and then at
    // most 488 bytes.
    const DWORD want = static_cast<DWORD>(std::min(sizeof block, maxBytes - result.size()));
    if (!file.Read(block, want, read)) return false;
    if (read == 0) break;
    result.append(block, read);
  }
  text = std::move(result);
  return true;
}

}  // namespace corv

/*
 * Fetches one file by a GET request through three WinHTTP handles: session, connection and
 * request. Open has to succeed before ContentLength and Read give anything, and each of its
 * failures leaves the object closed. Reading is synchronous and moves forward only, until Read
 * reports 0 bytes.
 */
#include "settings/pages/about/HttpFile.h"

#include "settings/pages/about/core/ContentLength.h"
#include "shared/win/WideText.h"

namespace corv {
namespace {

constexpr int kTimeoutMs = 15000;

// The system's proxy configuration, as the manifest's reader uses it; a
// system that does not know that kind of access gets WinHTTP's own.
HINTERNET OpenSession() {
  HINTERNET session = WinHttpOpen(L"Lantrel", WINHTTP_ACCESS_TYPE_AUTOMATIC_PROXY, WINHTTP_NO_PROXY_NAME,
                                  WINHTTP_NO_PROXY_BYPASS, 0);
  if (!session)
    session = WinHttpOpen(L"Lantrel", WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                          WINHTTP_NO_PROXY_BYPASS, 0);
  return session;
}

}  // namespace

bool HttpFile::Open(const std::wstring& url) {
  // Lets one object be opened again: the handles of an earlier request are released before new
  // ones take their place.
  Close();
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof parts;
  // A length of -1 with a null pointer asks for a pointer into url itself. Such a part is not
  // null-terminated, so the strings below are built from pointer and length.
  parts.dwHostNameLength = static_cast<DWORD>(-1);
  parts.dwUrlPathLength = static_cast<DWORD>(-1);
  parts.dwExtraInfoLength = static_cast<DWORD>(-1);
  if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return false;
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) return false;
  const std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
  std::wstring path(parts.lpszUrlPath, parts.dwUrlPathLength);
  // The query is cut off separately from the path and has to be sent with it: "/a.bin" and "?v=2"
  // become "/a.bin?v=2".
  path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);

  session_ = OpenSession();
  if (!session_ || !WinHttpSetTimeouts(session_, kTimeoutMs, kTimeoutMs, kTimeoutMs, kTimeoutMs)) {
    Close();
    return false;
  }
  connection_ = WinHttpConnect(session_, host.c_str(), parts.nPort, 0);
  if (connection_) {
    request_ = WinHttpOpenRequest(connection_, L"GET", path.empty() ? L"/" : path.c_str(), nullptr,
                                  WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES,
                                  parts.nScheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0);
  }
  // The connection is never kept for another request, so closing the file
  // early has no reason to read the rest of the body first.
  DWORD noKeepAlive = WINHTTP_DISABLE_KEEP_ALIVE;
  // The chain stops at the first failure, and a connection that could not be made ends here too,
  // as request_ is then null. The option must be set before the request is sent.
  if (!request_ ||
      !WinHttpSetOption(request_, WINHTTP_OPTION_DISABLE_FEATURE, &noKeepAlive, sizeof noKeepAlive) ||
      !WinHttpSendRequest(request_, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
      !WinHttpReceiveResponse(request_, nullptr)) {
    Close();
    return false;
  }
  // An error page is not the file asked for.
  DWORD status = 0, size = sizeof status;
  // The number flag makes WinHTTP write the status as a DWORD instead of text.
  if (!WinHttpQueryHeaders(request_, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                           WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX) ||
      status != 200) {
    Close();
    return false;
  }
  return true;
}

int64_t HttpFile::ContentLength() const {
  wchar_t text[32] = {};
  // The size is in bytes, 64 for these 32 characters. A longer header value makes the query fail
  // and gives -1, like a missing one.
  DWORD size = sizeof text;
  if (!request_ || !WinHttpQueryHeaders(request_, WINHTTP_QUERY_CONTENT_LENGTH, WINHTTP_HEADER_NAME_BY_INDEX,
                                        text, &size, WINHTTP_NO_HEADER_INDEX))
    return -1;
  return ParseContentLength(Utf16(text));
}

bool HttpFile::Read(void* buffer, DWORD size, DWORD& read) {
  read = 0;
  return request_ && WinHttpReadData(request_, buffer, size, &read);
}

void HttpFile::Close() {
  // Closed in the reverse order of opening, then set to null, so a second Close, such as the
  // destructor's, does nothing.
  if (request_) WinHttpCloseHandle(request_);
  if (connection_) WinHttpCloseHandle(connection_);
  if (session_) WinHttpCloseHandle(session_);
  request_ = connection_ = session_ = nullptr;
}

}  // namespace corv

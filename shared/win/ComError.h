// The error that calls through the XML document raise: it carries the failing
// HRESULT. Callers in the service catch it at the edge of each settings
// operation, so a failed COM call never ends the process.
#pragma once

#include <windows.h>

#include <exception>

namespace corv {

class ComError : public std::exception {
 public:
  explicit ComError(HRESULT result) : m_Result(result) {}
  HRESULT Result() const { return m_Result; }
  const char* what() const noexcept override { return "COM call failed"; }

 private:
  HRESULT m_Result;
};

// Raises ComError for an error HRESULT and passes success codes (S_FALSE too).
inline HRESULT CheckHr(HRESULT result) {
  if (FAILED(result)) throw ComError(result);
  return result;
}

}  // namespace corv

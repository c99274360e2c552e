// Security attributes for the named objects that the service creates (pipes,
// sections): the logged-on user's processes may use them also when the
// service runs with administrator rights; the system and administrators
// keep full control.
#pragma once

#include <windows.h>

namespace corv {

class CUserObjectSecurity {
 public:
  CUserObjectSecurity();
  ~CUserObjectSecurity();
  CUserObjectSecurity(const CUserObjectSecurity&) = delete;
  CUserObjectSecurity& operator=(const CUserObjectSecurity&) = delete;

  // Null when the descriptor could not be built (the object then gets the
  // default security of the creating process).
  SECURITY_ATTRIBUTES* Attributes() { return m_Descriptor ? &m_Attributes : nullptr; }

 private:
  PSECURITY_DESCRIPTOR m_Descriptor = nullptr;
  SECURITY_ATTRIBUTES m_Attributes{};
};

}  // namespace corv

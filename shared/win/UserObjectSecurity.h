// Security for the named objects that the service and the Wintab library
// share (section, pipes, mutex): full access for the logged-on user's
// processes, elevated or not, and for SYSTEM and the Administrators group;
// nobody else.
#pragma once

#include <windows.h>

namespace corv {

class UserObjectSecurity {
 public:
  UserObjectSecurity();
  ~UserObjectSecurity();
  UserObjectSecurity(const UserObjectSecurity&) = delete;
  UserObjectSecurity& operator=(const UserObjectSecurity&) = delete;

  // Null when the descriptor could not be built: the caller then gets the
  // default security of its token.
  SECURITY_ATTRIBUTES* Attributes() { return m_Descriptor != nullptr ? &m_Attributes : nullptr; }

 private:
  PSECURITY_DESCRIPTOR m_Descriptor = nullptr;
  SECURITY_ATTRIBUTES m_Attributes = {};
};

}  // namespace corv

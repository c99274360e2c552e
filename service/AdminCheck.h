// The seam that tells whether the service runs with administrator rights.
// Wine prefixes always say yes, so tests choose the answer.
#pragma once

namespace corv {

class AdminCheck {
 public:
  virtual ~AdminCheck() = default;
  virtual bool IsAdmin() = 0;
};

// Asks the token of the calling thread.
class TokenAdminCheck : public AdminCheck {
 public:
  bool IsAdmin() override;
};

AdminCheck& Admin();
void SetAdminCheck(AdminCheck* check);

}  // namespace corv

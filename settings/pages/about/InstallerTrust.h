// Whether a downloaded installer may be started: its Authenticode signature
// verifies and its signer is the maker named in the update settings (any
// trusted publisher is not enough). An interface only so that tests can
// stand in for the system's trust check.
#pragma once

#include <string>

namespace corv {

class InstallerTrust {
 public:
  virtual ~InstallerTrust() = default;
  virtual bool IsTrusted(const std::wstring& path, const std::wstring& signer) = 0;
};

// WinVerifyTrust with the generic verify action, then the signer
// certificate's simple display name compared with signer.
class SystemInstallerTrust : public InstallerTrust {
 public:
  bool IsTrusted(const std::wstring& path, const std::wstring& signer) override;
};

}  // namespace corv

/*
 * Decides whether a downloaded installer may be started, in two stages: Windows verifies the
 * file's embedded signature, then the signing certificate's display name must equal the expected
 * maker. The second stage reads the state the first one leaves behind, so that state is released
 * only after the name has been compared.
 */
#include "settings/pages/about/InstallerTrust.h"

#include <windows.h>
#include <softpub.h>
#include <wincrypt.h>
#include <wintrust.h>

namespace corv {

bool SystemInstallerTrust::IsTrusted(const std::wstring& path, const std::wstring& signer) {
  // A certificate without a usable name yields an empty string, which an empty signer would match.
  if (signer.empty()) return false;
  WINTRUST_FILE_INFO file = {};
  file.cbStruct = sizeof file;
  file.pcwszFilePath = path.c_str();
  WINTRUST_DATA data = {};
  data.cbStruct = sizeof data;
  data.dwUIChoice = WTD_UI_NONE;
  data.fdwRevocationChecks = WTD_REVOKE_NONE;
  data.dwUnionChoice = WTD_CHOICE_FILE;
  data.pFile = &file;
  // Keeps the provider state alive in data.hWVTStateData for the helper calls below; the closing
  // call must get the same data and action.
  data.dwStateAction = WTD_STATEACTION_VERIFY;
  GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
  const HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
  const LONG verdict = WinVerifyTrust(noWindow, &action, &data);
  bool trusted = false;
  if (verdict == ERROR_SUCCESS) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
    CRYPT_PROVIDER_SGNR* signerInfo = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
    CRYPT_PROVIDER_CERT* cert = signerInfo ? WTHelperGetProvCertFromChain(signerInfo, 0) : nullptr;
    if (cert && cert->pCert) {
      wchar_t name[256] = {};
      CertGetNameStringW(cert->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 256);
      // Whole, case-sensitive comparison: "Example" does not match "Example Ltd".
      trusted = signer == name;
    }
  }
  // Needed after a failed verdict too, since the verify call may have allocated state. It ends the
  // life of provider, signerInfo and cert.
  data.dwStateAction = WTD_STATEACTION_CLOSE;
  WinVerifyTrust(noWindow, &action, &data);
  return trusted;
}

}  // namespace corv

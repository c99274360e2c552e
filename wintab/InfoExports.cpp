// Information queries, 8-bit and UTF-16 forms.
#include "wintab/WintabApi.h"
#include "wintab/WintabLibrary.h"

using namespace corv::wintab;

extern "C" {

UINT WINAPI WTInfoA(UINT category, UINT index, LPVOID output) {
  return Library().QueryInfo(category, index, output, false);
}

UINT WINAPI WTInfoW(UINT category, UINT index, LPVOID output) {
  return Library().QueryInfo(category, index, output, true);
}

}  // extern "C"

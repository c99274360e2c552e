// The foreground application's code: a small number that switches
// program-specific behaviour in the key functions, the pen mapping, the
// injection paths and the Wintab packet. Only the classifier produces it.
#pragma once

#include <cstdint>

namespace corv {

enum ApplicationCode : int32_t {
  APP_OTHER = 0,
  APP_SFL_WINDOW = 1,
  APP_SFL_ROOT_WINDOW = 2,
  APP_PHOTOSHOP_CC = 3,
  APP_PHOTOSHOP_CS6 = 4,
  APP_KRITA = 5,
  APP_PAINTSTORM = 6,
  APP_GUID_WINDOW = 7,
  APP_APPLICATION_FRAME = 8,
  APP_WINFORMS_30495D1 = 9,
  APP_WINFORMS_BCE5AD = 10,
  APP_OPUS_APP = 12,
  APP_XLMAIN = 13,
  APP_PPT_FRAME = 14,
  APP_PHOTOSHOP_OTHER = 15,
  APP_PHOTOSHOP_2020 = 16,
  APP_PHOTOSHOP_2021 = 17,
  APP_PHOTOSHOP_2022 = 18,
  APP_PHOTOSHOP_2023 = 19,
  APP_FOXIT_READER = 20,
  APP_LISTED_PAINTER = 21,
  APP_PPT_SCREEN = 22,
  APP_FIREALPACA = 23,
  APP_CORERETAS = 24,
  APP_PAINTMAN = 25,
  APP_STYLOS = 26,
  APP_HARMONY_PREMIUM = 27,
  APP_WPS_OFFICE = 30,
  APP_PAINTER_ESSENTIALS = 31,
  APP_ILLUSTMASTER = 32,
};

// The two sfl codes share their key choices.
inline bool IsSflApplication(int32_t code) {
  return code == APP_SFL_WINDOW || code == APP_SFL_ROOT_WINDOW;
}

}  // namespace corv

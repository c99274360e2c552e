#include "service/device/core/TabletState.h"
#include "service/keys/core/ApplicationProfile.h"

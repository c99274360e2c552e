#include "service/core/TabletState.h"
#include "service/core/ApplicationProfile.h"

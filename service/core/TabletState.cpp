#include "service/core/TabletState.h"

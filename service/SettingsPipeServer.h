// The settings-link server that occupies the main thread. Returns only when
// no pipe instance can be created; the service then shuts down.
#pragma once

namespace corv {

void ServeSettingsPipe();

}  // namespace corv

// Per-report pen and decoder state of one tablet (filled by the report decoder).
#pragma once

namespace corv {

struct PenState {};

}  // namespace corv

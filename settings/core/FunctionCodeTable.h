// Which menu command of the function menus stands for which key function.
// Each code and each command occurs once; FUNC_FINE_MODE and
// FUNC_OPEN_SETTINGS have no row, since no menu offers them.
#pragma once

#include <cstdint>
#include <span>

namespace corv {

struct FunctionCodeRow {
  uint32_t code;
  uint32_t command;
};

std::span<const FunctionCodeRow> FunctionCodeTable();

// 0 when the command, or the code, has no row.
uint32_t FunctionCodeForCommand(uint32_t command);
uint32_t CommandForFunctionCode(uint32_t code);

}  // namespace corv

/*
 * Translates between menu commands and key function codes by scanning one constant table in either
 * direction. For example, command 32787 gives FUNC_UNDO, and FUNC_UNDO gives 32787 back.
 */
#include "settings/core/FunctionCodeTable.h"

#include "shared/core/KeyFunction.h"

namespace corv {

namespace {

// Row order does not affect the results while codes and commands stay unique; with a duplicate,
// the first matching row would win.
constexpr FunctionCodeRow kRows[] = {
    {FUNC_LEFT_CLICK, 32779},     {FUNC_RIGHT_CLICK, 32780},    {FUNC_MIDDLE_CLICK, 32781},
    {FUNC_DOUBLE_CLICK, 32782},   {FUNC_WHEEL_FORWARD, 32783},  {FUNC_WHEEL_BACKWARD, 32784},
    {FUNC_KEYSTROKE, 32786},      {FUNC_UNDO, 32787},           {FUNC_REDO, 32788},
    {FUNC_MODE_SWITCH, 32791},    {FUNC_DISPLAY_SWITCH, 32792}, {FUNC_HAND_TOOL, 32834},
    {FUNC_DIAL_SWITCH, 32830},    {FUNC_BACK, 32812},           {FUNC_FORWARD, 32813},
    {FUNC_ZOOM_IN, 32814},        {FUNC_ZOOM_OUT, 32815},       {FUNC_RUN, 32807},
    {FUNC_DIAL_KEYSTROKE, 32818}, {FUNC_DIAL_WHEEL, 32803},     {FUNC_DIAL_ZOOM, 32804},
    {FUNC_DIAL_BRUSH_ZOOM, 32805}, {FUNC_NO_ACTION, 32798},     {FUNC_DEFAULT, 32799},
};

}  // namespace

// The span views static storage, so it stays valid after the call.
std::span<const FunctionCodeRow> FunctionCodeTable() { return kRows; }

uint32_t FunctionCodeForCommand(uint32_t command) {
  for (const FunctionCodeRow& row : kRows)
    if (row.command == command) return row.code;
  return 0;
}

uint32_t CommandForFunctionCode(uint32_t code) {
  for (const FunctionCodeRow& row : kRows)
    if (row.code == code) return row.command;
  return 0;
}

}  // namespace corv

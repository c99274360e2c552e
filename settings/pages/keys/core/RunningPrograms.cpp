/*
 * Builds the chooser's candidates by asking a ProcessSource for the ids and then for each one's
 * first module. Every module becomes a fixed-size entry first, and the duplicate check compares
 * entries, not the source's strings.
 */
#include "settings/pages/keys/core/RunningPrograms.h"

#include <algorithm>

#include "shared/core/PathCompare.h"

namespace corv {
namespace {

template <size_t N>
void CopyCut(char16_t (&field)[N], std::u16string_view text) {
  const size_t length = std::min(text.size(), N - 1);
  std::copy_n(text.data(), length, field);
  field[length] = 0;
}

std::u16string_view FieldView(const char16_t* field, size_t units) {
  size_t length = 0;
  while (length < units && field[length] != 0) ++length;
  return std::u16string_view(field, length);
}

}  // namespace

wire::ApplicationEntry MakeApplicationEntry(std::u16string_view name, std::u16string_view fullPath) {
  wire::ApplicationEntry entry{};
  CopyCut(entry.Name, name);
  CopyCut(entry.FullPath, fullPath);
  return entry;
}

std::vector<wire::ApplicationEntry> CollectRunningPrograms(ProcessSource& source) {
  std::vector<wire::ApplicationEntry> candidates;
  for (uint32_t id : source.ProcessIds()) {
    // Id 0 is the system's idle process, which has no program file to offer.
    if (id == 0) continue;
    std::optional<RunningModule> module = source.FirstModule(id);
    if (!module || module->FullPath.empty()) continue;
    wire::ApplicationEntry entry = MakeApplicationEntry(module->BaseName, module->FullPath);
    // The path is compared as cut to its field, since the stored candidates hold no more than
    // that: two longer paths that agree up to the cut count as one program.
    const std::u16string_view path = FieldView(entry.FullPath, kAppFullPathUnits);
    const bool known = std::any_of(candidates.begin(), candidates.end(), [&](const wire::ApplicationEntry& c) {
      return SamePath(FieldView(c.FullPath, kAppFullPathUnits), path);
    });
    if (!known) candidates.push_back(entry);
  }
  return candidates;
}

}  // namespace corv

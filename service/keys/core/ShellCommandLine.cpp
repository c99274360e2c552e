#include "service/keys/core/ShellCommandLine.h"

namespace corv {

std::u16string QuoteCommandLineArgument(std::u16string_view text) {
  std::u16string quoted = u"\"";
  size_t backslashes = 0;
  for (char16_t c : text) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      quoted.append(backslashes * 2 + 1, u'\\');
    } else {
      quoted.append(backslashes, u'\\');
    }
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, u'\\');
  quoted += u'"';
  return quoted;
}

std::u16string ShellOpenCommandLine(std::u16string_view shell, std::u16string_view target) {
  // The program name is split by its own rule (up to the next quote), and a
  // program path holds no quote.
  std::u16string line = u"\"";
  line += shell;
  line += u"\" ";
  line += QuoteCommandLineArgument(target);
  return line;
}

}  // namespace corv

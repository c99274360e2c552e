// Command lines for opening a user's target through the desktop shell: the
// target travels as one quoted argument, whatever it holds (spaces, quotes,
// "&", trailing backslashes), and is never read as a command.
#pragma once

#include <string>
#include <string_view>

namespace corv {

// The text in double quotes, escaped so that the system's command-line
// splitting (CommandLineToArgvW and the C runtime) gives it back unchanged:
// a quote becomes \", backslashes before a quote or the closing quote are
// doubled, every other character stays as it is.
std::u16string QuoteCommandLineArgument(std::u16string_view text);

// "<shell>" "<target>": the shell program opens the target with the handler
// the user chose for it.
std::u16string ShellOpenCommandLine(std::u16string_view shell, std::u16string_view target);

}  // namespace corv

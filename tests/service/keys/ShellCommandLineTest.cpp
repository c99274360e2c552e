// A "run" key's target reaches the desktop shell as one argument, whatever
// characters it holds.
#include <gtest/gtest.h>

#include "service/keys/core/ShellCommandLine.h"

namespace corv {
namespace {

TEST(ShellCommandLine, TargetIsOneQuotedArgument) {
  struct Case {
    std::u16string_view Target;
    std::u16string_view Quoted;
  } const cases[] = {
      {u"C:\\Tools\\Paint.exe", u"\"C:\\Tools\\Paint.exe\""},
      {u"C:\\My Pictures\\notes.txt", u"\"C:\\My Pictures\\notes.txt\""},
      {u"\\\\server\\share\\", u"\"\\\\server\\share\\\\\""},  // a trailing backslash must not eat the quote
      {u"https://example.com/?a=1&b=2", u"\"https://example.com/?a=1&b=2\""},
      {u"a \"b\" & calc", u"\"a \\\"b\\\" & calc\""},
      {u"a\\\"b", u"\"a\\\\\\\"b\""},  // backslash before a quote
      {u"\" & del *", u"\"\\\" & del *\""},
      {u"%PATH% ^&|<>", u"\"%PATH% ^&|<>\""},
      {u"", u"\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteCommandLineArgument(c.Target), c.Quoted);
  }
  EXPECT_EQ(ShellOpenCommandLine(u"C:\\windows\\explorer.exe", u"C:\\Work"),
            u"\"C:\\windows\\explorer.exe\" \"C:\\Work\"");
}

}  // namespace
}  // namespace corv

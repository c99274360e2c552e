// Texts that an XML file can hold. XML allows tab, line feed, carriage return
// and every character from U+0020 up but the surrogate units, U+FFFE and
// U+FFFF; a file that holds any other character is not well-formed and can
// never be read back, so such characters must not reach a document that is
// saved.
#pragma once

#include <string>
#include <string_view>

namespace corv {

// `text` with every character that XML does not allow left out and every
// lone surrogate unit replaced by U+FFFD; everything else, surrogate pairs
// included, is kept as it is.
std::u16string XmlStorableText(std::u16string_view text);

}  // namespace corv

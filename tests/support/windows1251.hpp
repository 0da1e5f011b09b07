// The Windows-1251 bytes of a UTF-8 text, by the C library's iconv: the
// tables' expected Cyrillic, from a converter that is not the project's own.
#pragma once

#include <string>

namespace bitlab::test {

// Throws when iconv lacks CP1251 or the text has a character it lacks.
std::string windows1251(const std::u8string& text);

}  // namespace bitlab::test

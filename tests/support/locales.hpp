// Locales that the machine may lack, made for the tests without root
// (localedef into a folder of the build, read through LOCPATH).
#pragma once

#include <string>

namespace bitlab::test {

struct MadeLocales {
    std::string path;     // for LOCPATH; "" when they could not be made
    std::string problem;  // why not
};

// ru_RU.KOI8-R, ru_RU.ISO-8859-5 and bg_BG.UTF-8, made once (across test
// processes) in the build tree.
const MadeLocales& cyrillicLocales();

// Whether the tests run under CI, where a test that cannot make what it
// needs fails instead of being skipped.
bool underCi();

}  // namespace bitlab::test

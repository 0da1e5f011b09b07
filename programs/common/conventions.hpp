// The conventions of command-line programs as GNU's tools keep them, for
// the programs' --help and --version and for the bitlab command: texts of
// at most 79 columns, in the user's language, a bad option named on
// standard error with a pointer to --help and status 2.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace bitlab {

// Writes `text` (UTF-8) to standard output, in the character set the user
// reads there, and ends with `status`; with kExitOutputFailed and a line on
// standard error when it cannot be written.
[[noreturn]] void answer(std::string_view program, const std::string& text, int status);

// `text`'s words in lines of at most `width` columns (a character of UTF-8
// a column), each ended by a line end; a longer word on a line of its own.
// The one word wrap of what the programs write themselves.
std::string wrapped(std::string_view text, std::size_t width);

// A text of lines as --help shows it: each line that begins with neither a
// blank nor its end is a paragraph, wrapped to 79 columns; a line that
// begins with a blank (an option's, a list's) and an empty line stay.
std::string filled(std::string_view text);

// The long option of `options` that `argument` names, as getopt_long takes
// them: the option itself, or a beginning of it that no other option
// shares ("--vers" for "--version"); "" for none.
std::string_view longOption(std::string_view argument, std::span<const std::string_view> options);

// The option of `options` that `argument` names: a long one as
// longOption takes it, or short ones together as getopt takes them, where
// -h (the one short option, --help) answers at once: "-hv" is --help,
// "-vh" is none. "" for none.
std::string_view optionOf(std::string_view argument, std::span<const std::string_view> options);

// What is wrong with an argument the program does not take, as GNU's tools
// say it (in the user's language): "unrecognized option '--x'", "option '--x' is ambiguous;
// possibilities: '--xa' '--xb'" (the beginning of more than one of
// `options`), "option '--help' doesn't allow an argument" (for
// "--help=yes"), "invalid option -- 'x'" or "extra operand 'x'".
std::string whatIsWrongWith(std::string_view argument, std::span<const std::string_view> options = {});
// "extra operand 'x'": an operand, whatever it looks like (after "--").
std::string extraOperand(std::string_view argument);

// "PROGRAM: WHAT" and "Try 'PROGRAM --help' for more information." on
// standard error; status kExitUsage.
[[noreturn]] void refuse(std::string_view program, const std::string& what);

}  // namespace bitlab

// Standard output and input as the Windows console shows and reads them,
// and the code page that decides how.
//
// Out, on a terminal: bytes 128..255 become the characters of the active
// code page (866 until the program switches to 1251), control codes other
// than BEL, BS, TAB, LF and CR become the console's visible symbols, NUL a
// blank, all in the terminal's character set (terminal_encoding.hpp); a
// program's bytes never reach the terminal as commands. In, from a
// terminal: a line is typed into the layer's own line editor
// (line_read.cpp), and its characters arrive as their Windows-1251 bytes;
// a terminal that refuses the editor's mode keeps its own line editing,
// its characters converted here. Redirected,
// every byte passes unchanged: a file gets the programs' own bytes.
//
// Both C stdio and std::cout/std::cin go through one FILE each, so printf
// and stream output stay in the order written. Output that cannot be
// written (a full disk, a closed descriptor, a closed pipe) ends the
// program at once, by the front's rule (endForFailedOutput), rather than letting
// the run look like a success.
#include <errno.h>
#include <signal.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <streambuf>
#include <string>

#include "../glyphs.hpp"
#include "../host_backend.hpp"
#include "../unix_io.hpp"
#include "console_host.hpp"
#include "device.hpp"
#include "line_read.hpp"

#if !defined(__GLIBC__)
#error "The terminal backend needs glibc's fopencookie."
#endif

namespace console {
namespace posix {
namespace {

// What the terminal is sent for each byte of the active code page (866
// until the program switches to 1251): the character the console shows
// for it, in the terminal's character set. No byte ever reaches the
// terminal as a command.
struct Shown {
    char bytes[7];
    unsigned char size;
};
constinit Shown shownBytes[256]{};

void showCodePage(unsigned codePage)
{
    for (unsigned byte = 0; byte < 256; ++byte) {
        std::string text;
        appendForTerminal(encoding(), text, shownByConsole(static_cast<unsigned char>(byte), codePage));
        if (text.size() > sizeof shownBytes[byte].bytes) {
            text = "?";
        }
        std::memcpy(shownBytes[byte].bytes, text.data(), text.size());
        shownBytes[byte].size = static_cast<unsigned char>(text.size());
    }
}

// --- output --------------------------------------------------------------

ssize_t writeOrEnd(const char* bytes, size_t size)
{
    if (!writeAll(STDOUT_FILENO, bytes, size)) {
        backend::endForFailedOutput(errno);
    }
    return static_cast<ssize_t>(size);
}

ssize_t writeShown(void*, const char* bytes, size_t size)
{
    std::string shown;
    shown.reserve(size * 3);
    for (size_t i = 0; i < size; ++i) {
        const Shown& each = shownBytes[static_cast<unsigned char>(bytes[i])];
        shown.append(each.bytes, each.size);
    }
    writeOrEnd(shown.data(), shown.size());
    noteShownText(shown);
    return static_cast<ssize_t>(size);
}

ssize_t writeUnchanged(void*, const char* bytes, size_t size)
{
    return writeOrEnd(bytes, size);
}

// --- input ---------------------------------------------------------------

// Bytes of a character that a read split; kept for the next read.
constinit char pendingInput[16];
constinit size_t pendingLength = 0;

// Typed text, in the terminal's character set, as Windows-1251 bytes; a
// character that Windows-1251 lacks becomes '?'. A read that fails leaves
// the bytes of a split character pending, for a read after it.
ssize_t readAsWindows1251(char* out, size_t size)
{
    size_t produced = 0;
    while (produced == 0) {
        char raw[512];
        std::memcpy(raw, pendingInput, pendingLength);
        const size_t room = std::min(sizeof raw - pendingLength, size);
        setWaitingForUser(true);
        const ssize_t got = readRetryingInterrupts(STDIN_FILENO, raw + pendingLength, room);
        setWaitingForUser(false);
        if (got < 0) {
            return -1;
        }
        const size_t total = pendingLength + static_cast<size_t>(got);
        pendingLength = 0;
        std::string utf8;
        const size_t used = typedAsUtf8(encoding(), raw, total, utf8);
        if (used < total && got > 0 && total - used <= sizeof pendingInput) {
            pendingLength = total - used;  // the rest of it comes with the next read
            std::memcpy(pendingInput, raw + used, pendingLength);
        } else if (used < total) {
            utf8 += "\xef\xbf\xbd";  // cut short by the end of the input
        }
        for (size_t at = 0; at < utf8.size() && produced < size;) {
            size_t length = 0;
            out[produced++] = windows1251Byte(decodeUtf8(utf8.data(), utf8.size(), at, length));
            at += length;
        }
        if (got == 0) {
            return static_cast<ssize_t>(produced);
        }
    }
    return static_cast<ssize_t>(produced);
}

// Standard input from a terminal: a line from the editor
// (line_read.cpp); the terminal's own line editing where the terminal
// refuses the editor's mode.
ssize_t readTyped(void*, char* out, size_t size)
{
    bool refused = false;
    const ssize_t got = readTypedLine(out, size, refused);
    return refused ? readAsWindows1251(out, size) : got;
}

// --- the C++ streams over the replaced FILEs -------------------------------

// std::cout writes through stdout itself, so that its text and printf's
// share one buffer and keep their order.
class FileWriteBuf : public std::streambuf {
protected:
    int_type overflow(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::not_eof(c);
        }
        return std::fputc(c, stdout) == EOF ? traits_type::eof() : c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        return static_cast<std::streamsize>(std::fwrite(s, 1, static_cast<size_t>(n), stdout));
    }
    int sync() override { return std::fflush(stdout) == 0 ? 0 : -1; }
};

// std::cin reads through stdin itself, a character at a time.
class FileReadBuf : public std::streambuf {
protected:
    int_type underflow() override
    {
        const int c = std::getc(stdin);
        if (c == EOF) {
            return traits_type::eof();
        }
        // The character just read: one push-back always succeeds.
        static_cast<void>(std::ungetc(c, stdin));
        return c;
    }
    int_type uflow() override
    {
        const int c = std::getc(stdin);
        return c == EOF ? traits_type::eof() : c;
    }
    int_type pbackfail(int_type c) override
    {
        if (traits_type::eq_int_type(c, traits_type::eof())) {
            return traits_type::eof();
        }
        return std::ungetc(c, stdin) == EOF ? traits_type::eof() : c;
    }
};

}  // namespace

// Never destroyed: output may still be flushed during the exit sequence.
void startText()
{
    showCodePage(866);
    cookie_io_functions_t out{};
    out.write = outputIsTerminal() ? writeShown : writeUnchanged;
    if (FILE* replaced = ::fopencookie(nullptr, "w", out)) {
        // Before start-up nothing has been written to lose.
        static_cast<void>(std::fflush(stdout));
        // A valid mode on a new stream.
        static_cast<void>(std::setvbuf(replaced, nullptr, outputIsTerminal() ? _IOLBF : _IOFBF, BUFSIZ));
        stdout = replaced;
        std::cout.rdbuf(new FileWriteBuf);
    }
    if (::isatty(STDIN_FILENO) == 1) {
        cookie_io_functions_t in{};
        in.read = readTyped;
        if (FILE* typed = ::fopencookie(nullptr, "r", in)) {
            // A valid mode on a new stream.
            static_cast<void>(std::setvbuf(typed, nullptr, _IOLBF, BUFSIZ));
            stdin = typed;
            std::cin.rdbuf(new FileReadBuf);
        }
    }
}

}  // namespace posix

void lendTerminal()
{
    if (::isatty(STDIN_FILENO) == 1) {
        posix::forgetTypedAhead();
    }
    posix::lendKeyboard();
}

namespace backend {

void setCodePage(unsigned codePage)
{
    posix::showCodePage(codePage);
}

bool outputShown()
{
    return posix::outputIsTerminal();
}

void endOnClosedPipe(int error)
{
    if (error == EPIPE) {
        // Should it fail, the caller reports the error instead.
        static_cast<void>(::raise(SIGPIPE));  // nobody reads any more: the quiet end
    }
}

// In the locale's character set, whether the stream is the terminal or a
// file, as GNU's tools write their messages.
bool writeForUser(int stream, std::string_view utf8)
{
    const TerminalEncoding& charset = posix::localeEncoding();
    std::string bytes;
    if (charset.utf8) {
        bytes = utf8;
    } else {
        for (std::size_t at = 0; at < utf8.size();) {
            std::size_t length = 1;
            appendForTerminal(charset, bytes, decodeUtf8(utf8.data(), utf8.size(), at, length));
            at += length;
        }
    }
    return writeAll(stream == 1 ? STDOUT_FILENO : STDERR_FILENO, bytes.data(), bytes.size());
}

}  // namespace backend
}  // namespace console

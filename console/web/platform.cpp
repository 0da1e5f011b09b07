// What programs ask of the system besides the console, in the web build:
// raw reads of standard input (the page's line editor, or node's standard
// input) and the memory the WebAssembly heap can still grow into; the
// program's name, which the page (or node_run.js) gives it; and the
// calendar's time, from the page's clock.
#include <emscripten/heap.h>
#include <unistd.h>

#include <cstdint>
#include <ctime>

#include "../host_backend.hpp"
#include "../unix_io.hpp"
#include "console_host.hpp"
#include "device.hpp"

namespace console {

std::ptrdiff_t readStandardInput(char* buffer, std::size_t size)
{
    return readRetryingInterrupts(STDIN_FILENO, buffer, size);
}

namespace backend {

std::string programName()
{
    char name[256] = {};
    bitlab_web_program_name(name, static_cast<int>(sizeof name));
    return name;
}

SystemLanguage systemLanguage()
{
    return {bitlab_web_page_is_bulgarian() != 0 ? "bg" : "en", true};
}

}  // namespace backend

std::uint64_t memoryAvailableBytes()
{
    const auto limit = static_cast<std::uint64_t>(emscripten_get_heap_max());
    const auto inUse = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(::sbrk(0)));
    return limit > inUse ? limit - inUse : 0;
}

}  // namespace console

// time() as the page's clock of the run gives it, in place of the C
// library's: the page plays a run again to a step (Step back, a link to a
// step) with the same answers, so that padcipher draws the same pad.
extern "C" std::time_t time(std::time_t* at)
{
    const auto now = static_cast<std::time_t>(bitlab_web_seconds());
    if (at != nullptr)
        *at = now;
    return now;
}

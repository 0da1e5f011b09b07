// What programs ask of the system besides the console, in the web build:
// raw reads of standard input (the page's line editor, or node's standard
// input) and the memory the WebAssembly heap can still grow into; and the
// program's name, which the page (or node_run.js) gives it.
#include <emscripten/heap.h>
#include <unistd.h>

#include <cstdint>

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

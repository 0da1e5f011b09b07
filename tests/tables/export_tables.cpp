// Writes every program's table of cases as JSON, for the web site's tests,
// which type the same rows into the programs' pages:
//   table_export FILE
// A row: its label, its input, and its transcript as a list of parts, each
// either {"text": BYTES} or {"event": "key" | "sleep 100" | "code page 1251"
// ...}, the bytes in base64 (they are the programs' own, Windows-1251 or
// code page 866), and its exit status.
#include <cstdio>
#include <string>

#include "support/program_case.hpp"

namespace {

std::string base64(const std::string& bytes)
{
    static const char* const digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        unsigned value = static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << 16;
        if (i + 1 < bytes.size()) {
            value |= static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8;
        }
        if (i + 2 < bytes.size()) {
            value |= static_cast<unsigned char>(bytes[i + 2]);
        }
        out += digits[(value >> 18) & 63];
        out += digits[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[value & 63] : '=';
    }
    return out;
}

// A JSON string; a byte outside ASCII (a title's Windows-1251) as \u00XX,
// the character of the same number.
std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) >= 128) {
            char escaped[8];
            // A \\uXXXX escape and the NUL: always fits.
            static_cast<void>(std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c)));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// The transcript's text and «event» parts.
std::string parts(const std::string& transcript)
{
    using bitlab::test::kEventClose;
    using bitlab::test::kEventOpen;
    std::string out = "[";
    std::size_t at = 0;
    auto add = [&out](const std::string& part) { out += (out.size() > 1 ? "," : "") + part; };
    for (auto mark = transcript.find(kEventOpen); mark != std::string::npos; mark = transcript.find(kEventOpen, at)) {
        const auto end = transcript.find(kEventClose, mark);
        if (end == std::string::npos) {
            break;
        }
        if (mark > at) {
            add("{\"text\":\"" + base64(transcript.substr(at, mark - at)) + "\"}");
        }
        add("{\"event\":" + quoted(transcript.substr(mark + kEventOpen.size(), end - mark - kEventOpen.size())) + "}");
        at = end + kEventClose.size();
    }
    if (at < transcript.size()) {
        add("{\"text\":\"" + base64(transcript.substr(at)) + "\"}");
    }
    return out + "]";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        static_cast<void>(std::fprintf(stderr, "usage: table_export FILE\n"));
        return 2;
    }
    std::string json = "{\n";
    bool firstTable = true;
    for (const auto& table : bitlab::test::programTables()) {
        json += std::string(firstTable ? "" : ",\n") + quoted(table.program) + ": [";
        firstTable = false;
        for (std::size_t i = 0; i < table.count; ++i) {
            const auto& row = table.rows[i];
            json += std::string(i == 0 ? "\n" : ",\n") + "  {\"label\":" + quoted(row.label) + ",\"input\":\"" +
                    base64(bitlab::test::inputOf(row)) + "\",\"parts\":" + parts(bitlab::test::expectedOf(row)) +
                    ",\"status\":" + std::to_string(row.status) + "}";
        }
        json += "]";
    }
    json += "\n}\n";
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr || std::fputs(json.c_str(), out) < 0 || std::fclose(out) != 0) {
        static_cast<void>(std::fprintf(stderr, "table_export: cannot write %s\n", argv[1]));
        return 1;
    }
    return 0;
}

/*
 * Builds JSON text by recursion over a value. At each step the layout asks whether objects lie
 * inside the value: if not, it goes out on one line, otherwise each entry gets its own indented
 * line and is laid out by the same rule. The pieces are appended to one string, and keys go
 * through the same dump call as scalars, so both are escaped alike.
 */
#include "app/cli/json_text.h"

#include <charconv>
#include <cstdlib>

namespace cli {

double jsonReal(float value)
{
    char text[32];
    // One byte is held back for the terminator that strtod needs.
    const auto end = std::to_chars(text, text + sizeof text - 1, value).ptr;
    *end = '\0';
    return std::strtod(text, nullptr);
}

namespace {

// A value's JSON text. Text that is not UTF-8 (a path from the file system can be any bytes)
// gets U+FFFD in place of what is not, rather than no output at all.
std::string dumped(const Json& value) { return value.dump(-1, ' ', false, Json::error_handler_t::replace); }

// Looks through nested lists down to the first object: [[1, 2], [3]] gives false, [[1], [{}]]
// gives true, and a scalar gives false.
bool holdsObjects(const Json& value)
{
    if (!value.is_structured())
        return false;
    for (const Json& item : value)
        if (item.is_object() || (item.is_array() && holdsObjects(item)))
            return true;
    return false;
}

void writeOneLine(std::string& out, const Json& value)
{
    if (value.is_object()) {
        out += '{';
        const char* separator = "";
        for (const auto& item : value.items()) {
            out += separator;
            out += dumped(Json(item.key()));
            out += ": ";
            writeOneLine(out, item.value());
            separator = ", ";
        }
        out += '}';
    } else if (value.is_array()) {
        out += '[';
        const char* separator = "";
        for (const Json& item : value) {
            out += separator;
            writeOneLine(out, item);
            separator = ", ";
        }
        out += ']';
    } else {
        out += dumped(value);
    }
}

void write(std::string& out, const Json& value, int depth)
{
    if (!holdsObjects(value) || value.empty()) {
        writeOneLine(out, value);
        return;
    }
    // At depth 0 entries are indented by 2 spaces and the closing bracket by none; at depth 1 by 4
    // and 2.
    const std::string inner(2 * (depth + 1), ' ');
    const bool object = value.is_object();
    out += object ? "{\n" : "[\n";
    bool first = true;
    // For a list, items() yields the indexes as keys; they are not written.
    for (const auto& item : value.items()) {
        if (!first)
            out += ",\n";
        first = false;
        out += inner;
        if (object) {
            out += dumped(Json(item.key()));
            out += ": ";
        }
        write(out, item.value(), depth + 1);
    }
    out += '\n';
    out += std::string(2 * depth, ' ');
    out += object ? '}' : ']';
}

} // namespace

std::string formatJson(const Json& value)
{
    std::string out;
    write(out, value, 0);
    out += '\n';
    return out;
}

} // namespace cli

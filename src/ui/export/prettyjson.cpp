/*
 * Turns a Boost.JSON value into indented text by walking it recursively. prettyJson starts write
 * at depth 0 with one string that each level appends to; write lays out objects and arrays itself,
 * sends doubles to writeNumber and leaves the other kinds to Boost's serializer. The text ends
 * without a line feed.
 */
#include "ui/export/prettyjson.h"

#include <boost/json/serialize.hpp>
#include <charconv>
#include <cmath>
#include <string>

namespace {

void writeNumber(std::string& out, double number) {
    if (!std::isfinite(number)) {
        out += "null";
        return;
    }
    char buffer[32];
    // Without a precision, to_chars gives the shortest text that reads back as the same double: at
    // most 24 characters, so the buffer holds it.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    std::string text(buffer, result.ptr);
    // "2e-07" is written "2e-7", as JSON writers usually do.
    if (const auto e = text.find('e'); e != std::string::npos) {
        // Skips the "e" and the sign that to_chars puts after it. The loop's bound spares the last
        // digit: "1e+05" becomes "1e+5".
        const size_t digits = e + 2;
        while (digits + 1 < text.size() && text[digits] == '0')
            text.erase(digits, 1);
    }
    out += text;
}

// depth is the level of the value's own brackets: members go one level deeper and the closing
// bracket returns to depth. With indent 2, {"a":[1]} puts "a" after 2 blanks, 1 after 4 and the
// "]" after 2.
void write(std::string& out, const boost::json::value& value, int indent, int depth) {
    const auto newline = [&](int level) {
        out += '\n';
        out.append(size_t(indent * level), ' ');
    };
    switch (value.kind()) {
    case boost::json::kind::object: {
        const auto& object = value.get_object();
        if (object.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        bool first = true;
        for (const auto& member : object) {
            if (!std::exchange(first, false))
                out += ',';
            newline(depth + 1);
            // Serialized as a JSON string, so that quotes, backslashes and control characters in a
            // key come out escaped.
            out += boost::json::serialize(boost::json::string_view(member.key()));
            out += ": ";
            write(out, member.value(), indent, depth + 1);
        }
        newline(depth);
        out += '}';
        return;
    }
    case boost::json::kind::array: {
        const auto& array = value.get_array();
        if (array.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        bool first = true;
        for (const auto& element : array) {
            if (!std::exchange(first, false))
                out += ',';
            newline(depth + 1);
            write(out, element, indent, depth + 1);
        }
        newline(depth);
        out += ']';
        return;
    }
    case boost::json::kind::double_:
        writeNumber(out, value.get_double());
        return;
    default:
        out += boost::json::serialize(value);
        return;
    }
}

} // namespace

QByteArray prettyJson(const boost::json::value& value, int indent) {
    std::string out;
    write(out, value, indent, 0);
    return QByteArray(out.data(), qsizetype(out.size()));
}

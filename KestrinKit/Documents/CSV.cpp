/*
 * Turns tables into comma-separated text and back. Writing scans each field's bytes and quotes
 * only those that need it; reading is a single pass that carries a quoted flag, the field being
 * built and the row being built, and looks one character ahead to tell a doubled quote from a
 * closing one.
 */
#include "KestrinKit/Documents/CSV.h"
#include "Platform/Text/Characters.h"

namespace kestrin::CSV {

std::string field(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string write(const Table& table) {
    std::string out;
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            out += field(row[i]);
        }
        out += "\r\n";
    }
    return out;
}

Table parse(std::string_view text) {
    Table table;
    Row row;
    std::string current;
    bool quoted = false;
    platform::Characters characters(text);
    auto c = characters.next();
    while (!c.empty()) {
        auto next = characters.next();
        if (quoted) {
            if (c == "\"") {
                if (next == "\"") {
                    current += '"';
                    // Takes the second quote of the pair now, or the next turn would see it as the
                    // closing one.
                    next = characters.next();
                } else {
                    quoted = false;
                }
            } else {
                current += c;
            }
        } else if (c == "\"") {
            quoted = true;
        } else if (c == ",") {
            row.push_back(std::move(current));
            current.clear();
        } else if (c == "\n" || c == "\r\n" || c == "\r") {
            row.push_back(std::move(current));
            current.clear();
            table.push_back(std::move(row));
            row.clear();
        } else {
            current += c;
        }
        c = next;
    }
    // A last line without a line end still counts. After "a," the row holds "a" and the current
    // field is empty, so the row test is what adds the empty second field.
    if (!current.empty() || !row.empty()) {
        row.push_back(std::move(current));
        table.push_back(std::move(row));
    }
    return table;
}

}  // namespace kestrin::CSV

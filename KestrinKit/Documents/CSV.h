#pragma once
#include <string>
#include <string_view>
#include <vector>

// Comma-separated text in the manner of RFC 4180: the comma between fields, fields that need it
// in double quotes with inner quotes doubled, CR LF after every written row.
namespace kestrin::CSV {

using Row = std::vector<std::string>;
using Table = std::vector<Row>;

// The field as written in a line: quoted when a comma, a double quote, CR or LF occurs anywhere
// in it, even as the start of a combined character, so that every other reader splits it right.
std::string field(std::string_view field);

// Rows of fields joined by ",", each row followed by CR LF; no rows give the empty text.
std::string write(const Table& table);

// Reads user-perceived characters, so a comma or quote carrying a combining mark is an ordinary
// character. Never fails: unbalanced quotes run to the end of the text; a final line end adds no
// row; a byte-order mark is kept as text.
Table parse(std::string_view text);

}  // namespace kestrin::CSV

#include "KestrinKit/Documents/CSV.h"

#include <gtest/gtest.h>

namespace {

namespace CSV = kestrin::CSV;
using Table = CSV::Table;

TEST(CSV, Writing) {
    const struct {
        const char* name;
        Table table;
        const char* expect;
    } cases[] = {
        {"no rows", {}, ""},
        {"two rows", {{"a", "b"}, {"c"}}, "a,b\r\nc\r\n"},
        {"one empty field", {{""}}, "\r\n"},
        {"row without fields", {{}}, "\r\n"},
        {"comma", {{"a,b"}}, "\"a,b\"\r\n"},
        {"quotes", {{"say \"hi\""}}, "\"say \"\"hi\"\"\"\r\n"},
        {"spaces kept", {{" x "}}, " x \r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSV::write(c.table), c.expect);
    }
}

// A comma or quote that starts a combined character is still one to every other reader.
TEST(CSV, QuotesFieldsHoldingSpecialCodePointsInsideCombinedCharacters) {
    EXPECT_EQ(CSV::field("a,\u0301b"), "\"a,\u0301b\"");
    EXPECT_EQ(CSV::field("a\"\u0301b"), "\"a\"\"\u0301b\"");
    EXPECT_EQ(CSV::field("x\r\n"), "\"x\r\n\"");
    EXPECT_EQ(CSV::field("caf\u00e9"), "caf\u00e9");
}

TEST(CSV, WrittenFieldsReadBack) {
    const Table table{
        {"line\nfeed", "carriage\rreturn", "both\r\n"}, {"a,\u0301b", "", " x "}, {"\"quoted\"", "plain"}};
    EXPECT_EQ(CSV::parse(CSV::write(table)), table);
    EXPECT_EQ(CSV::parse(CSV::write({{""}})), (Table{{""}}));
    EXPECT_EQ(CSV::parse(CSV::write({{}})), (Table{{""}}));
}

TEST(CSV, Reading) {
    const struct {
        const char* name;
        std::string text;
        Table expect;
    } cases[] = {
        {"empty", "", {}},
        {"line end alone", "\r\n", {{""}}},
        {"blank line", "a\n\nb", {{"a"}, {""}, {"b"}}},
        {"final line end", "a,b\r\nc\r\n", {{"a", "b"}, {"c"}}},
        {"no final line end", "a,b\r\nc", {{"a", "b"}, {"c"}}},
        {"lone CR", "a\rb", {{"a"}, {"b"}}},
        {"trailing comma", "a,", {{"a", ""}}},
        {"lone comma", ",", {{"", ""}}},
        {"quoted comma", "\"a,b\",c", {{"a,b", "c"}}},
        {"doubled quote", "\"x\"\"y\"", {{"x\"y"}}},
        {"quotes inside a field", "ab\"c,d\"e", {{"abc,de"}}},
        {"empty quotes alone", "\"\"", {}},
        {"empty quotes after comma", "a,\"\"", {{"a", ""}}},
        {"open quote runs to the end", "\"open,x\ny", {{"open,x\ny"}}},
        {"byte-order mark kept", "\ufeffa,b", {{"\ufeffa", "b"}}},
        {"comma with combining mark", "a,\u0301b,c", {{"a,\u0301b", "c"}}},
        {"quote with combining mark", "\"\u0301a", {{"\"\u0301a"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CSV::parse(c.text), c.expect);
    }
}

}  // namespace

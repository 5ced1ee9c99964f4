/*
 * Checks the text of a diagnostic report and the scrubbing of its log lines. Scrubbing a line
 * gives either its text, with the home folder shortened to ~, or nothing when the line names the
 * computer or the user. The report puts a title and facts first, then the last surviving log
 * lines, then a footer, with blank lines between these parts.
 */
#include "KestrinKit/Diagnostics/DiagnosticReport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "KestrinKit/Text/Copy.h"

namespace {

namespace DiagnosticReport = kestrin::DiagnosticReport;

// Splits at newlines and keeps blank lines as empty strings, so the separators of a report keep
// their place in the index checks.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Names match without regard to case and as whole words, and their punctuation is literal, not a
// pattern. An edge of the name that is itself punctuation needs no word boundary, so a host ending
// in ")" is found even with a letter right after it.
TEST(DiagnosticReport, ScrubRewritesTheHomeFolderAndDropsLinesThatNameTheComputerOrUser) {
    const struct {
        const char* line;
        const char* host;
        const char* user;
        const char* home;
        // No value means the whole line is dropped, not just the name in it.
        std::optional<std::string> expect;
    } cases[] = {
        {"Saved to /home/kim/Desktop/a.txt", "", "kim", "/home/kim", "Saved to ~/Desktop/a.txt"},
        {"Opened /home/kim", "", "kim", "/home/kim", "Opened ~"},
        {"Home folder /home/kim/ and /home/kim/x", "", "kim", "/home/kim/", "Home folder ~/ and ~/x"},
        // Another user's folder that starts with the same letters is not the home folder.
        {"Read /home/kimberly/notes", "", "kim", "/home/kim", "Read /home/kimberly/notes"},
        {"Read /home/kimberly/notes and /home/kim/a", "", "", "/home/kim",
         "Read /home/kimberly/notes and ~/a"},
        {"Signed in as KIM", "", "kim", "/home/kim", std::nullopt},
        {"kimchi recipe loaded", "", "kim", "/home/kim", "kimchi recipe loaded"},
        {"Shared by kim's phone", "", "kim", "", std::nullopt},
        {"Found kim's mac on the network", "Kim's Mac", "", "", std::nullopt},
        // A duplicate computer name ends in ")", where \b would never match before a space or the end.
        {"Connected to Kim's Mac (2)", "Kim's Mac (2)", "", "", std::nullopt},
        {"Connected to kim's mac (2) at noon", "Kim's Mac (2)", "", "", std::nullopt},
        {"Connected to Kim's Mac (2)x", "Kim's Mac (2)", "", "", std::nullopt},
        {"Connected to Jim's Mac (2)", "Kim's Mac (2)", "", "", "Connected to Jim's Mac (2)"},
        {"Connected to (Kim) now", "(Kim)", "", "", std::nullopt},
        {"Connected to x(Kim) now", "(Kim)", "", "", std::nullopt},
        {"Host Kims-MacBook.local", "Kims-MacBook", "", "", std::nullopt},
        {"Host Kims-MacBookPro", "Kims-MacBook", "", "", "Host Kims-MacBookPro"},
        // Word characters beyond ASCII count as part of a longer word.
        {"Hallo Jörgen", "", "Jörg", "", "Hallo Jörgen"},
        {"Hallo JÖRG!", "", "Jörg", "", std::nullopt},
        {"Pattern a.b", "", "a+b", "", "Pattern a.b"},
        {"Nothing to hide", "", "", "", "Nothing to hide"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(DiagnosticReport::scrub(c.line, c.host, c.user, c.home), c.expect);
    }
}

TEST(DiagnosticReport, AReportWithoutFactsOrLinesIsThreeLines) {
    EXPECT_EQ(DiagnosticReport::text("Porvalis", {}, {}, "", "", ""),
              "Porvalis report\n\n" + kestrin::Copy::Diagnostics::footer("Porvalis"));
}

TEST(DiagnosticReport, CarriesFactsAndTheLastScrubbedLines) {
    const struct {
        const char* name;
        int lines;
        int dropped;  // every fourth line from the start names the user, up to this many
        std::string first;
        std::size_t carried;
    } cases[] = {
        {"all survive", 250, 0, "line 51", 200},
        {"dropped lines do not count", 250, 60, "line 2", 190},
        {"few lines", 3, 0, "line 1", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        int dropped = 0;
        for (int i = 1; i <= c.lines; ++i) {
            const bool names = i % 4 == 1 && dropped < c.dropped;
            dropped += names;
            log.push_back(names ? "kim did " + std::to_string(i) : "line " + std::to_string(i));
        }
        const auto lines = linesOf(DiagnosticReport::text(
            "Porvalis", {{"Version", "1.0 (1)"}, {"System", "26.0"}}, log, "", "kim", ""));

        // Three lines of title and facts, a blank, the carried log lines, a blank and the footer.
        // It is an ASSERT because the checks below index into the list.
        ASSERT_EQ(lines.size(), 3 + 1 + c.carried + 1 + 1);
        EXPECT_EQ(lines[0], "Porvalis report");
        EXPECT_EQ(lines[1], "Version: 1.0 (1)");
        EXPECT_EQ(lines[2], "System: 26.0");
        EXPECT_EQ(lines[3], "");
        EXPECT_EQ(lines[4], c.first);
        EXPECT_EQ(lines[4 + c.carried - 1], "line " + std::to_string(c.lines));
        EXPECT_EQ(lines[4 + c.carried], "");
        EXPECT_EQ(lines.back(), kestrin::Copy::Diagnostics::footer("Porvalis"));
    }
}

}  // namespace

#include "PorvalisCore/Unpack/GrowthLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace porvalis {
namespace {

// Sends what `lines` gives, `cut` bytes at most a send, and answers what the reader got.
std::string sendAll(GrowthLines& lines, std::size_t cut) {
    std::string got;
    for (auto next = lines.next(); !next.empty(); next = lines.next()) {
        const auto piece = next.substr(0, cut);
        got += piece;
        lines.sent(piece.size());
    }
    return got;
}

std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(GrowthLines, TellsTheLatestCountThenEndOnceWhole) {
    GrowthLines lines;
    EXPECT_EQ(lines.next(), "");
    lines.stored(100);
    lines.stored(200);  // replaces 100, no line of which was begun
    EXPECT_EQ(sendAll(lines, 64), "200\n");
    lines.stored(300);
    lines.whole();
    lines.stored(400);  // after the whole archive: dropped
    EXPECT_FALSE(lines.ended());
    EXPECT_EQ(sendAll(lines, 64), "300\nend\n");
    EXPECT_TRUE(lines.ended());
    EXPECT_EQ(lines.next(), "");
}

// A send cut after part of a line: the rest of that line goes before any other, so the reader never
// reads two counts run into one ("1048" then "2097152\n" read as 10482097152).
TEST(GrowthLines, ALineCutByASendIsFinishedBeforeTheNext) {
    GrowthLines lines;
    lines.stored(1048576);
    EXPECT_EQ(lines.next(), "1048576\n");
    lines.sent(4);
    lines.stored(2097152);
    lines.stored(3145728);
    EXPECT_EQ(lines.next(), "576\n");
    lines.sent(1);
    lines.whole();
    EXPECT_EQ(lines.next(), "76\n");
    lines.sent(2);
    EXPECT_EQ(lines.next(), "\n");
    lines.sent(1);
    EXPECT_EQ(lines.next(), "3145728\n");

    // Counts that come between sends cut anywhere: every line the reader gets is a count it was given,
    // and the counts only grow.
    std::mt19937 random(7);
    for (std::size_t cut = 1; cut <= 9; ++cut) {
        SCOPED_TRACE(cut);
        GrowthLines cutLines;
        std::string got;
        std::set<std::string> given;
        for (std::int64_t count = 1; count < 100'000'000;
             count = count * 3 + static_cast<std::int64_t>(random() % 7)) {
            cutLines.stored(count);
            given.insert(std::to_string(count));
            const auto next = cutLines.next();
            const auto piece = next.substr(0, random() % (cut + 1));
            got += piece;
            cutLines.sent(piece.size());
        }
        cutLines.whole();
        got += sendAll(cutLines, cut);
        const auto received = split(got);
        ASSERT_FALSE(received.empty());
        EXPECT_EQ(received.back(), "end");
        std::int64_t last = 0;
        for (std::size_t i = 0; i + 1 < received.size(); ++i) {
            ASSERT_TRUE(given.contains(received[i])) << received[i];
            const auto count = std::stoll(received[i]);
            EXPECT_GT(count, last);
            last = count;
        }
    }
}

}  // namespace
}  // namespace porvalis

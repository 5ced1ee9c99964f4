#include "Platform/Workspace/PlaceMarks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::PlaceMarks;

// A read of `name` that got as far as `place` and went past its bound there.
void stuck(PlaceMarks& marks, const std::string& read, const fs::path& name, const fs::path& place) {
    marks.started(read, "open\n" + name.native(), name);
    ASSERT_TRUE(marks.reached(read, place));
    marks.late(read);
}

// The mark lies where the read was stuck (a mount's root whose look-up hangs), not on the name it was
// asked for: the folder that holds the name answers, and the name answers again as soon as a read of
// it leads elsewhere; nothing is read below the mark meanwhile.
TEST(PlaceMarks, AMarkLiesWhereTheReadWasStuckAndANameThatLeadsElsewhereAnswers) {
    PlaceMarks marks;
    marks.started("first", "open\n/home/u/Applications/Torsel.app", "/home/u/Applications/Torsel.app");
    for (const auto* folder : {"/", "/home", "/home/u", "/home/u/Applications", "/mnt/share"})
        ASSERT_TRUE(marks.reached("first", folder));
    marks.late("first");

    EXPECT_FALSE(marks.answers("/mnt/share/Torsel.app"));
    EXPECT_EQ(marks.silentAt("/mnt/share/Torsel.app"), fs::path("/mnt/share"));
    EXPECT_FALSE(marks.answers("/home/u/Applications/Torsel.app")) << "where its last read led";
    EXPECT_EQ(marks.silentAt("/home/u/Applications/Torsel.app/Contents"), fs::path("/mnt/share"));
    EXPECT_FALSE(marks.marked("/home/u/Applications/Torsel.app")) << "a read of the name runs";
    EXPECT_TRUE(marks.answers("/home/u/Applications"));
    EXPECT_TRUE(marks.answers("/mnt"));
    EXPECT_EQ(marks.silentAt("/mnt"), std::nullopt);
    EXPECT_TRUE(marks.marked("/mnt/share/Other.app"));

    marks.started("into", "open\n/home/u/Applications/Torsel.app", "/home/u/Applications/Torsel.app");
    ASSERT_TRUE(marks.reached("into", "/home/u/elsewhere"));
    EXPECT_FALSE(marks.reached("into", "/mnt/share/Other.app")) << "below the mark: nothing is asked there";
    marks.ended("into");
    EXPECT_EQ(marks.silentAt("/home/u/Applications/Torsel.app"), fs::path("/mnt/share")) << "led there again";
    marks.started("again", "open\n/home/u/Applications/Torsel.app", "/home/u/Applications/Torsel.app");
    ASSERT_TRUE(marks.reached("again", "/home/u/elsewhere/Torsel.app"));
    marks.ended("again");
    EXPECT_TRUE(marks.answers("/home/u/Applications/Torsel.app"));
    EXPECT_EQ(marks.silentAt("/home/u/Applications/Torsel.app"), std::nullopt);
    EXPECT_FALSE(marks.answers("/mnt/share")) << "its own read still hangs";
}

// A mark lifts when the reads that overran there have all ended: no other read of the place that
// ends lifts it, and whoever listens is told once, with the place.
TEST(PlaceMarks, AMarkLiftsOnlyWhenTheReadsThatOverranThereEnd) {
    PlaceMarks marks;
    std::vector<fs::path> told;
    const auto listening = marks.whenAnswering([&](const fs::path& place) { told.push_back(place); });
    // Under way together, before any passes its bound.
    const struct {
        const char* read;
        fs::path name;
    } reads[] = {
        {"ends in time", "/mnt/share"}, {"hangs", "/mnt/share"}, {"hangs too", "/mnt/share/Foo.app"}};
    for (const auto& [read, name] : reads) {
        marks.started(read, std::string("kind\n") + read, name);
        ASSERT_TRUE(marks.reached(read, "/mnt/share"));
    }
    marks.late("hangs");
    marks.late("hangs too");

    marks.ended("ends in time");
    EXPECT_FALSE(marks.answers("/mnt/share"));
    marks.ended("hangs");
    EXPECT_FALSE(marks.answers("/mnt/share"));
    EXPECT_TRUE(told.empty());
    marks.ended("hangs too");
    EXPECT_TRUE(marks.answers("/mnt/share/Foo.app"));
    EXPECT_EQ(told, std::vector<fs::path>{"/mnt/share"});
}

// A read found past its bound while it still stepped through folders that answer (a busy machine)
// is not stopped by its own mark, which follows it to where it is stuck, without telling anyone.
TEST(PlaceMarks, AMarkFollowsAReadThatMovesOn) {
    PlaceMarks marks;
    int told = 0;
    const auto listening = marks.whenAnswering([&](const fs::path&) { ++told; });
    stuck(marks, "slow", "/mnt/share/Foo.app", "/mnt");
    EXPECT_FALSE(marks.answers("/mnt/other"));
    ASSERT_TRUE(marks.reached("slow", "/mnt/share/Foo.app"));
    EXPECT_TRUE(marks.answers("/mnt/other"));
    EXPECT_EQ(marks.silentAt("/mnt/share/Foo.app/Contents"), fs::path("/mnt/share/Foo.app"));
    EXPECT_EQ(told, 0);
    marks.ended("slow");
    EXPECT_TRUE(marks.answers("/mnt/share/Foo.app"));
    EXPECT_EQ(told, 1);
}

// A read that ended never marks, however late its bound is noticed; nor does one never started.
TEST(PlaceMarks, AnEndedReadNeverMarks) {
    PlaceMarks marks;
    marks.started("read", "size\n/mnt/share", "/mnt/share");
    ASSERT_TRUE(marks.reached("read", "/mnt/share"));
    marks.ended("read");
    marks.late("read");
    marks.late("never started");
    EXPECT_TRUE(marks.answers("/mnt/share"));
    EXPECT_EQ(marks.runKey("size\n/mnt/share"), "size\n/mnt/share");
}

// While a read went past its bound and still runs, a read asked for the same key runs under another,
// so that it steps to its place afresh rather than join the one that hangs; once the reads that
// overran have ended, the key is the key again.
TEST(PlaceMarks, AReadOfAKeyThatOverranRunsAfresh) {
    PlaceMarks marks;
    const std::string key = "open\n/home/u/Applications/Torsel.app";
    const fs::path name = "/home/u/Applications/Torsel.app";
    stuck(marks, marks.runKey(key), name, "/mnt/share");
    const auto second = marks.runKey(key);
    EXPECT_NE(second, key);
    stuck(marks, second, name, "/mnt/other");
    const auto third = marks.runKey(key);
    EXPECT_NE(third, second);
    marks.ended(key);
    EXPECT_EQ(marks.runKey(key), third) << "the second still hangs";
    marks.ended(second);
    EXPECT_EQ(marks.runKey(key), key);
}

// Where names led is remembered for a bounded number of names: past it, those whose place is not
// marked go, and a name that led into a marked place stays, however many others are read.
TEST(PlaceMarks, WhereNamesLedIsBounded) {
    PlaceMarks marks;
    stuck(marks, "hangs", "/home/u/Applications", "/mnt/share");
    const auto readTo = [&](const fs::path& name, const fs::path& place) {
        marks.started(name.native(), "open\n" + name.native(), name);
        ASSERT_TRUE(marks.reached(name.native(), place));
        marks.ended(name.native());
    };
    readTo("/home/u/first", "/mnt/later");
    for (std::size_t each = 0; each < PlaceMarks::heldNames; ++each)
        readTo("/home/u/" + std::to_string(each), "/home/u/" + std::to_string(each));
    readTo("/home/u/last", "/mnt/later");
    stuck(marks, "later", "/mnt/later", "/mnt/later");

    EXPECT_FALSE(marks.answers("/home/u/Applications/Foo.app"));
    EXPECT_FALSE(marks.answers("/home/u/last"));
    EXPECT_TRUE(marks.answers("/home/u/first")) << "forgotten once the bound was reached";
}

}  // namespace

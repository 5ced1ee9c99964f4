/*
 * Checks how a free file name is found, either beside an input file or from a stem in a given
 * folder. No real files are needed: a predicate built from a set of paths answers whether a name
 * is taken. A taken name gets a counter that starts at 2.
 */
#include "KestrinKit/Files/OutputNaming.h"

#include <gtest/gtest.h>

#include <set>

namespace {

namespace fs = std::filesystem;
using kestrin::OutputNaming::url;

// The closure owns its set, so it stays valid after the argument it was built from is gone.
auto existing(std::set<fs::path> paths) {
    return [paths = std::move(paths)](const fs::path& path) { return paths.contains(path); };
}

TEST(OutputNaming, NamesBesideTheInputSkipTakenNamesAndTheInputItself) {
    const struct {
        const char* name;
        fs::path input;
        // No suffix and an empty one differ: the first adds nothing, the second still adds its
        // separating space, so a counter then follows two spaces.
        std::optional<std::string> suffix;
        const char* extension;
        std::optional<fs::path> folder;
        std::set<fs::path> taken;
        fs::path expect;
    } cases[] = {
        {"suffix", "/Docs/Report.pdf", "compressed", "pdf", {}, {}, "/Docs/Report compressed.pdf"},
        {"suffix taken twice",
         "/Docs/Report.pdf",
         "compressed",
         "pdf",
         {},
         {"/Docs/Report compressed.pdf", "/Docs/Report compressed 2.pdf"},
         "/Docs/Report compressed 3.pdf"},
        {"no suffix lands on the input", "/Docs/Report.pdf", {}, "pdf", {}, {}, "/Docs/Report 2.pdf"},
        {"the input in another letter case", "/Docs/report.PDF", {}, "pdf", {}, {}, "/Docs/report 2.pdf"},
        {"empty suffix keeps its space", "/Docs/Report.pdf", "", "pdf", {}, {}, "/Docs/Report .pdf"},
        {"empty suffix with a counter",
         "/Docs/Report.pdf",
         "",
         "pdf",
         {},
         {"/Docs/Report .pdf"},
         "/Docs/Report  2.pdf"},
        {"no extension", "/Docs/Report.pdf", "text", "", {}, {}, "/Docs/Report text"},
        {"another folder", "/Docs/Report.pdf", {}, "pdf", fs::path("/Out"), {}, "/Out/Report.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The input's own path counts as taken even when the predicate does not list it, and that
        // check ignores letter case: for the input report.PDF the name report.pdf is refused and
        // becomes report 2.pdf.
        EXPECT_EQ(url(c.input, c.suffix, c.extension, c.folder, existing(c.taken)), c.expect);
    }
}

TEST(OutputNaming, NamesInAFolderCountUpFromTheStem) {
    EXPECT_EQ(url("Notes", "txt", "/Out", existing({})), "/Out/Notes.txt");
    EXPECT_EQ(url("Notes", "txt", "/Out", existing({"/Out/Notes.txt", "/Out/Notes 2.txt"})),
              "/Out/Notes 3.txt");
    EXPECT_EQ(url("Notes", "", "/Out", existing({"/Out/Notes"})), "/Out/Notes 2");
}

}  // namespace

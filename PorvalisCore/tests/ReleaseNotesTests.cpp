/*
 * Checks how typed text becomes release-note paragraphs and how paragraphs travel through HTML.
 * fromText either returns notes or throws a Problem, so its table rows carry one of the two
 * outcomes. html and fromHtml are tested as a pair: what one writes, the other must read back
 * unchanged. The boundary that the text cases probe is four paragraphs and 600 characters in
 * total.
 */
#include "PorvalisCore/Releases/ReleaseNotes.h"

#include <gtest/gtest.h>

#include <optional>

using porvalis::ReleaseNotes;
using Problem = ReleaseNotes::Problem;

namespace {

// Takes the character first, the reverse of std::string's own (count, character) order.
std::string repeated(char c, std::size_t count) {
    return std::string(count, c);
}

}  // namespace

TEST(ReleaseNotes, PlainTextWithinTheLimits) {
    // Four of these make 600 characters, the largest total accepted. The breaks between them are
    // not counted: 3 × 150 + 151 gives exactly 601.
    const std::string line150 = repeated('a', 150);
    // The paragraph count is judged before the length: 700 characters followed by four short lines
    // must report 5 paragraphs, not 704 characters.
    const struct {
        const char* name;
        std::string text;
        // Exactly one of these two is set in a row, and it decides whether fromText must return or
        // throw.
        std::optional<std::vector<std::string>> paragraphs;
        std::optional<Problem> problem;
    } cases[] = {
        {"only breaks and blanks", "\n \t\r\n\u2028\u00A0\n", std::nullopt, Problem::empty()},
        {"empty text", "", std::nullopt, Problem::empty()},
        {"blank lines dropped", "First.\n\n   \nSecond.\r\nThird.",
         std::vector<std::string>{"First.", "Second.", "Third."}, std::nullopt},
        {"every kind of break", "a\vb\fc\rd\u0085e", std::nullopt, Problem::tooManyParagraphs(5)},
        {"more breaks", "a\u2028b\u2029c", std::vector<std::string>{"a", "b", "c"}, std::nullopt},
        {"trims spaces and tabs only", "\t\u3000 Fixed a crash. \u00A0\t\n\u200Bkept\u200B",
         std::vector<std::string>{"Fixed a crash.", "\u200Bkept\u200B"}, std::nullopt},
        {"five short lines", "1\n2\n3\n4\n5", std::nullopt, Problem::tooManyParagraphs(5)},
        {"five long lines report the count", repeated('x', 700) + "\n2\n3\n4\n5", std::nullopt,
         Problem::tooManyParagraphs(5)},
        {"four lines of 150", line150 + "\n" + line150 + "\n" + line150 + "\n" + line150,
         std::vector<std::string>{line150, line150, line150, line150}, std::nullopt},
        {"601 characters", line150 + "\n" + line150 + "\n" + line150 + "\n" + repeated('a', 151),
         std::nullopt, Problem::tooLong(601)},
        {"outer spaces do not count", "   " + repeated('a', 600) + "   ",
         std::vector<std::string>{repeated('a', 600)}, std::nullopt},
        {"inner spaces count", repeated('a', 300) + " " + repeated('a', 300), std::nullopt,
         Problem::tooLong(601)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const auto notes = ReleaseNotes::fromText(c.text);
            // Reached only when nothing was thrown. ASSERT leaves the test here, so the empty
            // optional is not dereferenced below; the remaining rows then do not run.
            ASSERT_TRUE(c.paragraphs) << "no problem for " << c.text;
            EXPECT_EQ(notes.paragraphs, *c.paragraphs);
        } catch (const Problem& problem) {
            ASSERT_TRUE(c.problem) << problem.what();
            EXPECT_EQ(problem, *c.problem) << problem.what();
        }
    }
}

TEST(ReleaseNotes, CharactersAreWhatTheUserSees) {
    // A flag is two code points, "é" written with a combining accent is two, a family emoji is
    // seven: each is one character.
    const std::string flag = "\U0001F1F3\U0001F1FF";
    const std::string accented = "e\u0301";
    const std::string family = "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466";
    std::string fits;
    // 200 rounds of 3 characters make 600, though they hold 200 × (2 + 2 + 7) = 2200 code points.
    // Counting code points or bytes would refuse this text.
    for (int i = 0; i < 200; ++i) fits += flag + accented + family;
    EXPECT_EQ(ReleaseNotes::fromText(fits).paragraphs.size(), 1u);
    try {
        ReleaseNotes::fromText(fits + accented);
        ADD_FAILURE() << "601 characters passed";
    } catch (const Problem& problem) {
        EXPECT_EQ(problem, Problem::tooLong(601));
    }
}

TEST(ReleaseNotes, ProblemsNameTheirCaseAndNumber) {
    EXPECT_STREQ(Problem::tooManyParagraphs(5).what(), "tooManyParagraphs(5)");
    EXPECT_STREQ(Problem::tooLong(601).what(), "tooLong(601)");
    EXPECT_STREQ(Problem::empty().what(), "empty");
    // Equality looks at the number as well as the case, which the table above relies on when it
    // compares problems.
    EXPECT_NE(Problem::tooLong(601), Problem::tooLong(602));
    EXPECT_NE(Problem::tooLong(5), Problem::tooManyParagraphs(5));
}

TEST(ReleaseNotes, HtmlEscapesAndReadsBack) {
    // Built directly, not through fromText, so an empty paragraph can be present. The entity-like
    // texts catch double decoding: "&lt;" is written as "&amp;lt;" and must come back as "&lt;",
    // not as "<".
    const ReleaseNotes notes{{"Tom & Jerry's <b>\"bold\"</b> > all", "&lt; stays text", "", "&amp;amp;"}};
    EXPECT_EQ(notes.html(),
              "<p>Tom &amp; Jerry&#39;s &lt;b&gt;&quot;bold&quot;&lt;/b&gt; &gt; all</p>"
              "<p>&amp;lt; stays text</p><p></p><p>&amp;amp;amp;</p>");
    EXPECT_EQ(ReleaseNotes::fromHtml(notes.html()), notes);
    EXPECT_EQ(ReleaseNotes{}.html(), "");
}

TEST(ReleaseNotes, HtmlReaderTakesExactParagraphsOnly) {
    // A paragraph runs from the first "<p>" to the next "</p>", or to the end if none follows.
    // Text without an opening before it is dropped, spaces inside are kept, and input with no
    // exact "<p>" gives an empty list, not an error.
    const struct {
        const char* name;
        const char* html;
        std::vector<std::string> paragraphs;
    } cases[] = {
        {"line break between", "<p>One</p>\n<p>Two</p>", {"One", "Two"}},
        {"unclosed last", "<p>One</p><p>Two and more", {"One", "Two and more"}},
        {"text outside", "before<p> One </p>between</p>after", {" One "}},
        {"empty paragraph kept", "<p></p>", {""}},
        {"first opening in a piece", "<p>a<p>b</p>", {"a<p>b"}},
        {"attributes and capitals", "<p class=\"x\">A</p><P>B</P>", {}},
        {"entities", "<p>&lt;&gt;&quot;&#39;&amp;&nbsp;</p>", {"<>\"'&&nbsp;"}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReleaseNotes::fromHtml(c.html).paragraphs, c.paragraphs);
    }
}

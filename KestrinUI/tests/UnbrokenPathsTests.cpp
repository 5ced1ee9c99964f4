#include "KestrinUI/Controls/UnbrokenPaths.h"

#include <gtest/gtest.h>

namespace {

using kestrin::ui::UnbrokenPaths;

// Each "/" is joined to what follows it, never to a space or the text's end, and a copy of the shown
// text is the text as given.
TEST(UnbrokenPaths, JoinsEachSlashToTheCharacterAfterIt) {
    const QString joiner(QChar(0x2060));
    const struct {
        const char* name;
        QString text;
        QString shown;
    } cases[] = {
        {"a path", "in /home/me/Tools of mine/Velvik.app.",
         "in /" + joiner + "home/" + joiner + "me/" + joiner + "Tools of mine/" + joiner + "Velvik.app."},
        {"a folder's closing slash before a space", "in /tmp/ now", "in /" + joiner + "tmp/ now"},
        {"a slash at the end", "/", "/"},
        {"an address", "https://q.example/a",
         "https:/" + joiner + "/" + joiner + "q.example/" + joiner + "a"},
        {"no slash", "Porvalis didn't open Tally.", "Porvalis didn't open Tally."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(UnbrokenPaths::shown(c.text), c.shown);
        EXPECT_EQ(UnbrokenPaths::copied(UnbrokenPaths::shown(c.text)), c.text);
    }
}

}  // namespace

/*
 * Checks how MenuChipItems turns sections of options and a selected value into one flat list of
 * dividers, headers and options. The table test calls the typed flatten, while the other goes
 * through items and indexOf, which take variants as QML passes them. The small builders write
 * inputs and expected rows in short form.
 */
#include <gtest/gtest.h>

#include <QVariantMap>

#include "KestrinUI/Controls/MenuChipItems.h"

namespace {

using kestrin::ui::MenuChipItems;
using Item = MenuChipItems::Item;
using Kind = MenuChipItems::Item::Kind;

// The value is the name and the label its upper case, "a" and "A", so a mix-up of the two would
// show.
MenuChipItems::Option option(const char* name, bool disabled = false) {
    return {QString::fromLatin1(name), QString::fromLatin1(name).toUpper(), disabled};
}

Item divider() {
    return {Kind::divider, {}, {}, false, false};
}
Item header(const char* text) {
    return {Kind::header, QString::fromLatin1(text), {}, false, false};
}
// Item puts the label before the value, the reverse of Option, and says enabled where Option says
// disabled: option("b", true) becomes entry("b", false, false).
Item entry(const char* name, bool checked = false, bool enabled = true) {
    return {Kind::option, QString::fromLatin1(name).toUpper(), QString::fromLatin1(name), checked, enabled};
}

// Dividers go by a section's position, not by what came out before. With a, an empty headed
// section and b, the second and third sections bring a divider each and the empty one drops its
// header, giving a, divider, divider, b.
TEST(MenuChipItems, FlattensSectionsWithDividersAndHeaders) {
    const struct {
        const char* name;
        std::vector<MenuChipItems::Section> sections;
        QVariant selection;
        std::vector<Item> expect;
    } cases[] = {
        {"options only: a flat list, nothing disabled",
         {{std::nullopt, {option("a"), option("b")}}},
         QStringLiteral("b"),
         {entry("a"), entry("b", true)}},
        {"headed sections: divider before all but the first",
         {{QStringLiteral("One"), {option("a")}}, {QStringLiteral("Two"), {option("b", true)}}},
         QStringLiteral("a"),
         {header("One"), entry("a", true), divider(), header("Two"), entry("b", false, false)}},
        {"empty headed section: its divider only",
         {{std::nullopt, {option("a")}}, {QStringLiteral("Empty"), {}}, {std::nullopt, {option("b")}}},
         QStringLiteral("a"),
         {entry("a", true), divider(), divider(), entry("b")}},
        {"selection outside: no check",
         {{std::nullopt, {option("a"), option("b")}}},
         QStringLiteral("z"),
         {entry("a"), entry("b")}},
        {"empty first section: no divider before the first",
         {{QStringLiteral("None"), {}}},
         QStringLiteral("a"),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuChipItems::flatten(c.sections, c.selection), c.expect);
    }
}

TEST(MenuChipItems, QmlFormReadsUndefinedHeadersAndComparesNumbersByValue) {
    MenuChipItems items;
    // The invalid QVariant is how an undefined header arrives: no header row is made, so the two
    // options are the whole list.
    const QVariantList sections{QVariantMap{
        {QStringLiteral("header"), QVariant()},
        {QStringLiteral("options"),
         QVariantList{
             QVariantMap{{QStringLiteral("value"), 1}, {QStringLiteral("label"), QStringLiteral("One")}},
             QVariantMap{{QStringLiteral("value"), 2.0},
                         {QStringLiteral("label"), QStringLiteral("Two")},
                         {QStringLiteral("disabled"), true}}}}}};
    // The int 2 selects the option whose value is the double 2.0. That option is also disabled,
    // which does not keep it from being checked.
    const auto made = items.items(sections, QVariant(2));
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0].toMap()[QStringLiteral("kind")], QStringLiteral("option"));
    EXPECT_FALSE(made[0].toMap()[QStringLiteral("checked")].toBool());
    EXPECT_TRUE(made[1].toMap()[QStringLiteral("checked")].toBool());
    EXPECT_FALSE(made[1].toMap()[QStringLiteral("enabled")].toBool());

    EXPECT_EQ(items.indexOf({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b")), 1);
    EXPECT_EQ(items.indexOf({1, 2, 3}, 3.0), 2);
    EXPECT_EQ(items.indexOf({QStringLiteral("a")}, QStringLiteral("z")), -1);
    EXPECT_EQ(items.indexOf({QStringLiteral("a")}, QVariant()), -1);
}

}  // namespace

/*
 * Checks how values set on an item or window reach the items below it. Each item has one
 * environment, fetched with Environment::of, which takes a value from the nearest setter up the
 * parent chain, or a default when there is none. Signal spies on the lower environments show that
 * a change is announced when the value seen there really differs, whether a write or a new parent
 * caused it. Reduced motion also depends on the shared desktop look, which its test has to put
 * back.
 */
#include <gtest/gtest.h>
#include <QMetaMethod>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <optional>

#include "KestrinUI/Environment/Environment.h"
#include "KestrinUI/Tokens/DesktopLook.h"

namespace {

using kestrin::AccentPair;
using kestrin::ui::Accent;
using kestrin::ui::Environment;

// root > middle > leaf, each environment made before any value is set above it.
struct Tree {
    // setParentItem sets the visual parent and not the owner, so these members are destroyed by
    // the struct itself, leaf first.
    QQuickItem root;
    QQuickItem middle;
    QQuickItem leaf;
    Tree() {
        middle.setParentItem(&root);
        leaf.setParentItem(&middle);
        Environment::of(&leaf);
    }
};

// An item that counts the connections made to its parentChanged: how often an environment below
// starts following it.
class WatchedItem : public QQuickItem {
public:
    int follows = 0;

protected:
    // Qt calls this for each connection made to one of the item's signals, so other signals have
    // to be filtered out.
    void connectNotify(const QMetaMethod& signal) override {
        if (signal == QMetaMethod::fromSignal(&QQuickItem::parentChanged)) ++follows;
    }
};

TEST(Environment, WritesReReadTheTreeOnlyForChangesAndNeverRewireIt) {
    WatchedItem root;
    QQuickItem middle;
    QQuickItem leaf;
    middle.setParentItem(&root);
    leaf.setParentItem(&middle);
    auto* top = Environment::of(&root);
    auto* below = Environment::of(&leaf);
    Environment::of(&middle);
    top->setAccent(Accent(AccentPair::velvik()));
    top->setOffscreen(true);
    // The connections made while the tree was set up are not of interest; from here the count
    // shows only rewiring.
    root.follows = 0;
    QSignalSpy accentChanged(below, &Environment::accentChanged);
    QSignalSpy offscreenChanged(below, &Environment::offscreenChanged);
    QSignalSpy macCallsChanged(below, &Environment::macCallsChanged);
    QSignalSpy showSettingsChanged(below, &Environment::showSettingsChanged);

    // What a binding does on every evaluation: writing the value that is already there.
    for (int i = 0; i < 3; ++i) {
        // The accent is a new object each time, so the check for a change has to compare by value.
        top->setAccent(Accent(AccentPair::velvik()));
        top->setOffscreen(true);
        top->setReduceMotionOverride(QVariant());
        top->setSettingsGlass(false);
        top->setMacCalls(nullptr);
        top->setShowSettings(QVariant());
    }
    EXPECT_EQ(accentChanged.count() + offscreenChanged.count() + macCallsChanged.count() +
                  showSettingsChanged.count(),
              0);
    EXPECT_EQ(root.follows, 0) << "an equal write walked the tree and rewired it";

    top->setAccent(Accent(AccentPair::torsel()));
    EXPECT_EQ(below->accent().name(), "torsel");
    EXPECT_EQ(accentChanged.count(), 1);
    EXPECT_EQ(root.follows, 0) << "a write changes no parent chain";

    WatchedItem other;
    middle.setParentItem(&other);
    // The new parent has no accent set and neither has the middle item, so the leaf drops from
    // torsel to the default.
    EXPECT_EQ(below->accent().name(), "orvey");
    EXPECT_EQ(other.follows, 2) << "the middle's and the leaf's environments follow their new chain once";
}

TEST(Environment, WithoutAnySetterTheDefaultsApply) {
    QQuickItem alone;
    const auto* environment = Environment::of(&alone);
    EXPECT_EQ(environment->accent().name(), "orvey");
    EXPECT_FALSE(environment->offscreen());
    EXPECT_FALSE(environment->reduceMotionOverride().isValid());
    EXPECT_FALSE(environment->settingsGlass());
    EXPECT_FALSE(environment->showsShortcutRecording());
    // Asking again must return the same environment, or values set through one call would be lost
    // to the next.
    EXPECT_EQ(Environment::of(&alone), environment);
}

TEST(Environment, TheNearestSetterWins) {
    Tree tree;
    auto* leaf = Environment::of(&tree.leaf);
    QSignalSpy accentChanged(leaf, &Environment::accentChanged);
    QSignalSpy offscreenChanged(leaf, &Environment::offscreenChanged);

    Environment::of(&tree.root)->setAccent(Accent(AccentPair::velvik()));
    Environment::of(&tree.root)->setOffscreen(true);
    EXPECT_EQ(leaf->accent().name(), "velvik");
    EXPECT_TRUE(leaf->offscreen());

    Environment::of(&tree.middle)->setAccent(Accent(AccentPair::torsel()));
    EXPECT_EQ(leaf->accent().name(), "torsel");
    // A write reaches downwards only: the root keeps its own accent although the middle item now
    // covers it for the leaf.
    EXPECT_EQ(Environment::of(&tree.root)->accent().name(), "velvik");

    leaf->setSettingsGlass(true);
    EXPECT_TRUE(leaf->settingsGlass());
    EXPECT_FALSE(Environment::of(&tree.middle)->settingsGlass());

    // The leaf sees velvik and then torsel, but offscreen changes once, as the middle item sets
    // only an accent.
    EXPECT_EQ(accentChanged.count(), 2);
    EXPECT_EQ(offscreenChanged.count(), 1);
}

TEST(Environment, ReparentingAnItemOrAnAncestorRenotifies) {
    Tree tree;
    QQuickItem other;
    Environment::of(&tree.root)->setAccent(Accent(AccentPair::velvik()));
    Environment::of(&other)->setAccent(Accent(AccentPair::torsel()));
    auto* leaf = Environment::of(&tree.leaf);
    QSignalSpy changed(leaf, &Environment::accentChanged);

    // The leaf's own parent stays the same here, so its environment must be listening to the
    // middle item as well.
    tree.middle.setParentItem(&other);
    EXPECT_EQ(leaf->accent().name(), "torsel");
    tree.leaf.setParentItem(&tree.root);
    EXPECT_EQ(leaf->accent().name(), "velvik");
    tree.leaf.setParentItem(nullptr);
    EXPECT_EQ(leaf->accent().name(), "orvey");
    // One signal for each move: velvik to torsel, back to velvik, then to the default once the
    // leaf has no parent.
    EXPECT_EQ(changed.count(), 3);
}

TEST(Environment, TheWindowSetsValuesForAllItsItems) {
    QQuickWindow window;
    Tree tree;
    auto* leaf = Environment::of(&tree.leaf);
    QSignalSpy offscreenChanged(leaf, &Environment::offscreenChanged);
    QSignalSpy accentChanged(leaf, &Environment::accentChanged);
    Environment::of(&window)->setOffscreen(true);

    // The window's value was set before the tree joined it, so joining alone has to bring it to
    // the leaf.
    tree.root.setParentItem(window.contentItem());
    EXPECT_TRUE(leaf->offscreen());
    Environment::of(&window)->setAccent(Accent(AccentPair::pinnard()));
    EXPECT_EQ(leaf->accent().name(), "pinnard");
    Environment::of(&tree.root)->setAccent(Accent(AccentPair::folimar()));
    EXPECT_EQ(leaf->accent().name(), "folimar");

    tree.root.setParentItem(nullptr);
    EXPECT_FALSE(leaf->offscreen());
    // Offscreen changes on entering and on leaving the window. The accent changes for pinnard and
    // folimar only: folimar is set on the tree's root and leaves with it, so the last move alters
    // nothing.
    EXPECT_EQ(offscreenChanged.count(), 2);
    EXPECT_EQ(accentChanged.count(), 2);
}

TEST(Environment, ReduceMotionIsTheOverrideElseTheDesktop) {
    const struct {
        const char* name;
        std::optional<bool> override;
        bool desktop;
        bool expect;
    } cases[] = {
        {"no override, desktop reduces", std::nullopt, true, true},
        {"no override, desktop does not", std::nullopt, false, false},
        {"forced on, desktop does not", true, false, true},
        {"forced on, desktop reduces", true, true, true},
        {"forced off, desktop reduces", false, true, false},
        {"forced off, desktop does not", false, false, false},
    };
    // This object is shared by the whole process, so what is set on it outlasts a case.
    auto* desktop = kestrin::ui::DesktopLook::instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Tree tree;
        desktop->setReduceMotionOverride(c.desktop);
        // Having no override is written as an invalid QVariant, which is distinct from an override
        // of false.
        Environment::of(&tree.root)->setReduceMotionOverride(c.override ? QVariant(*c.override) : QVariant());
        EXPECT_EQ(Environment::of(&tree.leaf)->reduceMotion(), c.expect);
    }

    Tree tree;
    desktop->setReduceMotionOverride(false);
    auto* leaf = Environment::of(&tree.leaf);
    QSignalSpy changed(leaf, &Environment::reduceMotionChanged);
    desktop->setReduceMotionOverride(true);
    EXPECT_TRUE(leaf->reduceMotion());
    Environment::of(&tree.middle)->setReduceMotionOverride(false);
    EXPECT_FALSE(leaf->reduceMotion());
    // The first change comes from the desktop, the second from the override that then hides it.
    EXPECT_EQ(changed.count(), 2);
    // Clears the forced desktop value, which would otherwise carry over into later tests.
    desktop->setReduceMotionOverride(QVariant());
}

}  // namespace

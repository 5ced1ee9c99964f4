import QtQuick
import QtTest
import KestrinUI

TestCase {
    name: "Environment"

    Component {
        id: tree
        Item {
            property alias middle: middle
            property alias leaf: leaf
            Item {
                id: middle
                Item { id: leaf }
            }
        }
    }

    function test_defaultIsTheFirstAccentOfTheTable() {
        const root = createTemporaryObject(tree, this)
        compare(root.leaf.Environment.accent.name, "orvey")
        compare(root.leaf.Environment.accent, Accent.orvey())
    }

    function test_nearestSetterWins() {
        const root = createTemporaryObject(tree, this)
        root.Environment.accent = Accent.forPair("velvik")
        compare(root.leaf.Environment.accent.name, "velvik")
        root.middle.Environment.accent = Accent.forPair("torsel")
        compare(root.leaf.Environment.accent.name, "torsel")
        compare(root.Environment.accent.name, "velvik")
    }

    function test_overrideUndefinedFallsBackToTheDesktop() {
        const root = createTemporaryObject(tree, this)
        DesktopLook.reduceMotionOverride = false
        root.Environment.reduceMotionOverride = true
        verify(root.leaf.Environment.reduceMotion)
        root.Environment.reduceMotionOverride = undefined
        verify(!root.leaf.Environment.reduceMotion)
        DesktopLook.reduceMotionOverride = undefined
    }

    function test_accentColoursFollowTheAppearance() {
        const root = createTemporaryObject(tree, this)
        DesktopLook.darkOverride = true
        compare(root.leaf.Environment.accentTop, Surface.hex(0x5BF0B4, 1))
        DesktopLook.darkOverride = false
        compare(root.leaf.Environment.accentTop, Surface.hex(0x0B7A53, 1))
        compare(root.leaf.Environment.accentInk, Surface.hex(0x086A47, 1))
        DesktopLook.darkOverride = undefined
    }
}

import QtQuick
import QtTest
import QtQuick.Shapes
import KestrinUI

// Drags with data cannot be made here; FileDropSurfaceTests.cpp sends them to a window.
TestCase {
    id: testCase
    name: "FileDropSurface"
    when: windowShown
    width: 640
    height: 480

    Component {
        id: surface
        FileDropSurface {
            width: 400
            height: 300
            symbol: "folder"
            title: "Drop apps here"
            line: "Apps end in .app"
            refusal: "None of these is an app"
            drop: FileDrop {}
        }
    }

    function findNamed(item, name) {
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], name)
            if (found) return found
        }
        return null
    }

    function test_theHighlightSwitchesBorderAndFillAtOnce() {
        const view = createTemporaryObject(surface, testCase)
        view.Environment.offscreen = true
        const path = findNamed(view, "border").data[0]
        const fill = findNamed(view, "fill")
        compare(path.strokeWidth, 1.5)
        compare(path.dashPattern.length, 2)
        fuzzyCompare(path.dashPattern[0], 4, 1e-9)
        fuzzyCompare(path.dashPattern[1], 10 / 3, 1e-9)
        compare(path.strokeStyle, ShapePath.DashLine)
        fuzzyCompare(path.strokeColor.a, Ink.tertiary.a * 0.5, 0.01)
        compare(fill.color, Qt.rgba(0, 0, 0, 0))

        view.drop.targeted = true
        compare(path.strokeWidth, 2)
        compare(path.dashPattern, [3, 2.5])
        compare(path.strokeColor, view.Environment.accentTop)
        fuzzyCompare(fill.color.a, 0.08, 0.01)

        view.drop.refused = true
        compare(findNamed(view, "line").text, "None of these is an app")
        compare(findNamed(view, "line").textFormat, Text.PlainText)
    }
}

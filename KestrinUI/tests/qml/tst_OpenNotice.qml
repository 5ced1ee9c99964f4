import QtQuick
import QtQuick.Window
import QtTest
import KestrinUI

// A link or folder that nothing opened, told in the window it was asked in.
TestCase {
    id: testCase
    name: "OpenNotice"
    when: windowShown
    visible: true
    width: 480
    height: 240

    Component { id: notice; OpenNotice { width: 420 } }
    Component {
        id: otherWindow
        Window { width: 200; height: 100; visible: true }
    }

    function cleanup() {
        OpenNotices.dismiss()
    }

    function test_showsInTheWindowItWasAskedInUntilClosed() {
        const card = createTemporaryObject(notice, testCase)
        verify(!card.visible)

        OpenNotices.report("https://quellmark.example/help", testCase.Window.window)
        verify(card.visible)
        compare(findChild(card, "title").text, "No program on your computer opened “https://quellmark.example/help”.")

        const other = createTemporaryObject(otherWindow, testCase)
        OpenNotices.report("/home/me/Applications", other)
        verify(!card.visible, "another window's notice")
        OpenNotices.report("/home/me/Applications", null)
        verify(card.visible, "asked in no window: every window tells")

        mouseClick(findChild(card, "action"))
        verify(!card.visible)
        compare(OpenNotices.text, "")
    }
}

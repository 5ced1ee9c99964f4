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
        compare(UnbrokenPaths.copied(findChild(card, "title").text),
                "No program on your computer opened “https://quellmark.example/help”.")

        const other = createTemporaryObject(otherWindow, testCase)
        OpenNotices.report("/home/me/Applications", other)
        verify(!card.visible, "another window's notice")
        OpenNotices.report("/home/me/Applications", null)
        verify(card.visible, "asked in no window: every window tells")

        mouseClick(findChild(card, "action"))
        verify(!card.visible)
        compare(OpenNotices.text, "")
    }

    // A long path keeps its end and closing quote, on as many lines as it takes, and can be selected
    // to be copied.
    function test_aLongTargetShowsWholeAndSelectable() {
        const card = createTemporaryObject(notice, testCase)
        const path = "/home/ana/Applications/Tools of the box/Drawing and painting/Velvik Draw Nightly.app"
        OpenNotices.report(path, testCase.Window.window)
        const title = findChild(card, "title")
        waitForItemPolished(card.item)
        compare(UnbrokenPaths.copied(title.text), "No program on your computer opened “" + path + "”.")
        verify(title.lineCount > 2, "lines: " + title.lineCount)
        compare(title.height, title.contentHeight)
        verify(card.item.height >= title.mapToItem(card.item, 0, title.height).y, "the card holds the title")

        mouseDrag(title, 2, 4, title.width - 4, title.height - 8)
        verify(title.selectedText.length > path.length / 2, "selected: " + title.selectedText)

        // Selected, it takes the keys: Ctrl+C copies the selection as the user reads it.
        verify(title.activeFocus)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        const paster = createTemporaryObject(pasteField, testCase)
        paster.paste()
        compare(paster.text, UnbrokenPaths.copied(title.selectedText))
        verify(paster.text.includes("/Tools of the"), "copied: " + paster.text)
    }

    function test_aPathThatFitsStaysOnOneLine_data() {
        return [
            { tag: "plain names", path: "/home/ana/Applications/Velvik.app" },
            { tag: "a hyphenated name", path: "/home/ana/porvalis-demo/Velvik.app" },
            { tag: "a name with a space", path: "/mnt/share/My Apps/Velvik.app" },
        ]
    }

    // A path that fits on a line is never broken, at one of its "/", its hyphens or its spaces, at
    // any width of the card.
    function test_aPathThatFitsStaysOnOneLine(data) {
        const card = createTemporaryObject(notice, testCase)
        const path = data.path
        OpenNotices.report(path, testCase.Window.window)
        const title = findChild(card, "title")
        const pathWidth = Qt.createQmlObject("import QtQuick; TextMetrics {}", card)
        pathWidth.font = title.font
        // The quotes and the full stop hold on to the path: they take the line with it.
        pathWidth.text = "“" + path + "”."
        const start = title.text.indexOf("/")
        const end = title.text.lastIndexOf("p")
        let fits = 0
        for (let width = 200; width <= 600; width += 4) {
            card.width = width
            waitForItemPolished(card.item)
            if (pathWidth.advanceWidth >= title.width) continue
            ++fits
            compare(title.positionToRectangle(start).y, title.positionToRectangle(end).y,
                    "width " + width + ": " + title.text)
        }
        verify(fits > 20, "widths where the path fits: " + fits)
    }
    // A path wider than the line breaks only after a "/" that ends a name, never at a hyphen, unless
    // that one name is wider than the line, at any width of the card.
    function test_aLongPathBreaksOnlyBetweenNames() {
        const card = createTemporaryObject(notice, testCase)
        const path = "/home/ana/porvalis-demo/Drawing-and-painting/Tools-of-the-box/Velvik-Draw-Nightly.app"
        OpenNotices.report(path, testCase.Window.window)
        const title = findChild(card, "title")
        const nameWidth = Qt.createQmlObject("import QtQuick; TextMetrics {}", card)
        nameWidth.font = title.font
        let betweenNames = 0
        for (let width = 200; width <= 600; width += 8) {
            card.width = width
            waitForItemPolished(card.item)
            const shown = title.text
            const whole = UnbrokenPaths.copied(shown)
            for (let at = shown.indexOf("/") + 1; at < shown.length; ++at) {
                if (title.positionToRectangle(at).y === title.positionToRectangle(at - 1).y) continue
                const before = UnbrokenPaths.copied(shown.substring(0, at))
                if (before.endsWith("/")) {
                    ++betweenNames
                    continue
                }
                // The name with the "/" after it, or the closing quote and full stop, that hold on to it.
                const from = before.lastIndexOf("/") + 1
                const next = whole.indexOf("/", from)
                nameWidth.text = whole.substring(from, next < 0 ? whole.length : next + 1)
                verify(nameWidth.advanceWidth > title.width, "width " + width + ": breaks after " + before)
            }
        }
        verify(betweenNames > 40, "breaks between names: " + betweenNames)
    }

    // Reads the clipboard back.
    Component { id: pasteField; TextInput { width: 200; height: 20 } }
}

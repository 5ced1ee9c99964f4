import QtQuick
import QtTest
import Porvalis

TestCase {
    name: "MainView"
    when: windowShown
    width: 400
    height: 300

    Component {
        id: viewComponent
        MainView {}
    }

    function test_showsTheProductName() {
        const view = createTemporaryObject(viewComponent, this, {productName: "Porvalis"})
        verify(view)
        const label = findChild(view, "productName")
        compare(label.text, "Porvalis")
        compare(label.textFormat, Text.PlainText)
    }
}

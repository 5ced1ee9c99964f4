import QtQuick
import QtTest
import Porvalis

TestCase {
    name: "Settings"
    when: windowShown
    width: 640
    height: 600

    Component {
        id: settingsComponent
        Settings {}
    }

    function find(item, test) {
        if (test(item)) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], test)
            if (found) return found
        }
        return null
    }

    function test_generalThenAboutTab() {
        const settings = createTemporaryObject(settingsComponent, this,
                                               {productName: "Porvalis", aboutLine: "Keeps the apps up to date."})
        verify(settings)
        compare(findChild(settings, "name").text, "Porvalis")
        compare(settings.tabs, ["general", "about"])
        tryVerify(() => find(settings, item => item.objectName === "openAtLogin") !== null)

        settings.selection = "about"
        tryVerify(() => find(settings, item => item.text === "Keeps the apps up to date.") !== null)
        compare(find(settings, item => item.objectName === "openAtLogin"), null)
    }
}

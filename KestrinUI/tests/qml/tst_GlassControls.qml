import QtQuick
import QtTest
import KestrinUI

TestCase {
    name: "GlassControls"
    when: windowShown
    // A test case is hidden by default; input reaches only what is shown.
    visible: true
    width: 600
    height: 300

    Component { id: pill; PillButton { text: "Go" } }
    Component { id: glowSwitch; GlowSwitch { text: "Sounds" } }
    Component { id: picker; ChipPicker { title: "Show"; options: ["All", "Installed", "Updates"]; selection: "All" } }
    Component { id: slider; GlassSlider { width: 216; title: "Level"; value: 0.5; from: 0; to: 1; stepSize: 0.25 } }
    Component { id: section; SectionLabel { text: "General things" } }
    Component { id: signalSpy; SignalSpy {} }
    Component { id: card; GlassCard { width: 200; height: 120 } }

    // Cards of one corner share one shadow image whatever their size; it follows the look, and
    // where the look's shadow is clear (dark) no image is made.
    function test_cardsShareOneShadowImagePerCornerAndLook() {
        DesktopLook.darkOverride = false
        const small = findChild(createTemporaryObject(card, this), "cardShadow").patch
        const wide = findChild(createTemporaryObject(card, this, {x: 220, width: 360, height: 80}), "cardShadow").patch
        const sharp = findChild(createTemporaryObject(card, this, {y: 140, radius: 8}), "cardShadow").patch
        verify(small.source.toString().startsWith("image://kestrinshadow/14/"))
        compare(wide.source, small.source)
        verify(sharp.source !== small.source)
        tryCompare(small, "status", BorderImage.Ready)
        compare(small.sourceSize, Qt.size(2 * small.edge + 1, 2 * small.edge + 1))
        compare(Qt.rect(wide.x, wide.y, wide.width, wide.height), Qt.rect(-10, -7, 380, 100))

        DesktopLook.darkOverride = true
        compare(small.visible, false)
        compare(small.source.toString(), "")
        DesktopLook.darkOverride = false
        compare(small.visible, true)
        compare(small.source, wide.source)
        DesktopLook.darkOverride = undefined
    }

    // A hidden shadow asks for no image, so a hidden control blurs and colours nothing; it asks
    // once it shows.
    function test_aHiddenShadowAsksForNoImage() {
        DesktopLook.darkOverride = false
        const made = createTemporaryObject(card, this, {visible: false})
        const patch = findChild(made, "cardShadow").patch
        compare(patch.source.toString(), "")
        made.visible = true
        verify(patch.source.toString().startsWith("image://kestrinshadow/14/"))
        DesktopLook.darkOverride = undefined
    }

    function test_disabledProminentPillIsDimWithoutGlow() {
        const button = createTemporaryObject(pill, this, {prominent: true, enabled: false})
        button.Environment.offscreen = true
        const clicks = createTemporaryObject(signalSpy, this, {target: button, signalName: "clicked"})
        compare(button.opacity, 0.4)
        compare(findChild(button, "glow"), null)
        mouseClick(button)
        compare(clicks.count, 0)
        compare(button.opacity, 0.4)
    }

    function test_reducedPressedPillFadesWithoutShrinking() {
        const button = createTemporaryObject(pill, this)
        button.Environment.reduceMotionOverride = true
        mousePress(button)
        compare(button.scale, 1)
        tryCompare(button, "opacity", 0.85)
        mouseRelease(button)
        tryCompare(button, "opacity", 1)

        const full = createTemporaryObject(pill, this, {x: 200})
        full.Environment.reduceMotionOverride = false
        mousePress(full)
        tryCompare(full, "scale", 0.97)
        mouseRelease(full)
    }

    function test_pillTakesClicksOnItsCapsuleOnly() {
        const button = createTemporaryObject(pill, this, {width: 120, height: 30})
        const clicks = createTemporaryObject(signalSpy, this, {target: button, signalName: "clicked"})
        mouseClick(button, 1, 1)
        compare(clicks.count, 0)
        mouseClick(button, 3, 15)
        compare(clicks.count, 1)
    }

    function test_switchTogglesFromItsLabelAndAnnouncesItsValue() {
        const toggle = createTemporaryObject(glowSwitch, this)
        toggle.Environment.offscreen = true
        compare(toggle.Accessible.description, Copy.text("switch.off"))
        mouseClick(toggle, 5, toggle.height / 2)
        compare(toggle.checked, true)
        compare(toggle.Accessible.description, Copy.text("switch.on"))
        const knob = findChild(toggle, "knob")
        compare(knob.x, 38 - 17 - 2.5)

        const bare = createTemporaryObject(glowSwitch, this, {labelsHidden: true, y: 40})
        compare(bare.width, 38)
        mouseClick(bare, 30, bare.height / 2)
        compare(bare.checked, true)
    }

    function test_chipWidthsStayAndTheLitCapsuleFollows() {
        const chips = createTemporaryObject(picker, this)
        chips.Environment.offscreen = true
        const widthBefore = chips.width
        const chipWidths = [0, 1, 2].map(i => findChild(chips, "chip" + i).width)
        const lit = findChild(chips, "lit")
        compare(lit.visible, true)
        const firstX = lit.x
        const installed = findChild(chips, "chip1")
        mouseClick(installed)
        compare(chips.selection, "Installed")
        compare(chips.width, widthBefore)
        compare([0, 1, 2].map(i => findChild(chips, "chip" + i).width), chipWidths)
        compare(lit.x, 2 + installed.x)
        compare(lit.width, installed.width)
        verify(lit.x > firstX)

        chips.selection = "Nowhere"
        compare(lit.visible, false)
        compare(chips.width, widthBefore)
    }

    function test_sliderSnapsFromKeysClicksAndAssistiveActions() {
        const s = createTemporaryObject(slider, this)
        const track = findChild(s, "track")
        mouseClick(track, 8, 10)
        compare(s.value, 0)
        compare(s.focused, true)
        keyClick(Qt.Key_Right)
        compare(s.value, 0.25)
        s.value = 0.625
        keyClick(Qt.Key_Right)
        compare(s.value, 1)
        keyClick(Qt.Key_Right)
        compare(s.value, 1)
        mouseDrag(track, 100, 10, -300, 0)
        compare(s.value, 0)
        s.Accessible.increaseAction()
        compare(s.value, 0.25)
        s.Accessible.decreaseAction()
        compare(s.value, 0)
    }

    function test_sectionLabelIsACapitalHeading() {
        const label = createTemporaryObject(section, this)
        compare(label.font.capitalization, Font.AllUppercase)
        compare(label.Accessible.role, Accessible.Heading)
        compare(label.Accessible.name, "GENERAL THINGS")
    }
}

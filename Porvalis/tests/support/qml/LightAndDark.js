.pragma library
.import KestrinUI 1.0 as Kestrin

// Saves `grabbed` drawn in the light look, then in the dark one, as `path` + "-light.png" and
// "-dark.png", each once `drawn` has rendered; `test` is the TestCase. Throws when a file cannot
// be written.
function save(test, drawn, grabbed, path) {
    for (const dark of [false, true]) {
        Kestrin.DesktopLook.darkOverride = dark
        test.waitForRendering(drawn)
        test.grabImage(grabbed).save(path + (dark ? "-dark.png" : "-light.png"))
    }
    Kestrin.DesktopLook.darkOverride = undefined
}

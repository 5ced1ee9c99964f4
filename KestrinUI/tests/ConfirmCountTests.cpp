// The in-place confirmation's shadow on a display, where its effects draw: it lies only outside the
// card, so a card that lets the desktop through shows no shadow through it.
#include <gtest/gtest.h>

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <memory>

namespace {

// The item named `name` in the visual tree under `root` (the presented card has no object parent).
QQuickItem* itemNamed(QQuickItem* root, const QString& name) {
    if (root->objectName() == name) return root;
    for (auto* child : root->childItems())
        if (auto* found = itemNamed(child, name)) return found;
    return nullptr;
}

TEST(ConfirmCountOnScreen, ShadowDrawsNothingUnderTheCard) {
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport KestrinUI\n"
        "Window { width: 640; height: 400; visible: true; color: '#c0c0c0'\n"
        "  ConfirmCount { inPlace: true\n"
        "    pending: PendingConfirm { Component.onCompleted: store(2, 'Remove 2 apps?', 'They go.', "
        "'Remove',"
        " false, () => {}) } } }",
        QUrl());
    std::unique_ptr<QQuickWindow> window(qobject_cast<QQuickWindow*>(component.create()));
    ASSERT_TRUE(window) << component.errorString().toStdString();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QQuickItem* sheet = nullptr;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (sheet = itemNamed(window->contentItem(), "sheet")) != nullptr; }));
    // The card made wholly see-through (its border aside), its middle shows what lies under it.
    auto* card = sheet->parentItem();
    sheet->setOpacity(0);
    const auto centre = card->mapToScene({card->width() / 2, card->height() / 2}).toPoint();
    const auto below = card->mapToScene({card->width() / 2, card->height() + 10}).toPoint();
    QImage image;
    // The stack fades in and the shadow arrives a frame or two after it: wait until it shows below.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        image = window->grabWindow();
        return !image.isNull() && image.pixelColor(5, 5) != image.pixelColor(below);
    }));
    EXPECT_EQ(image.pixelColor(centre), image.pixelColor(5, 5));
}

}  // namespace

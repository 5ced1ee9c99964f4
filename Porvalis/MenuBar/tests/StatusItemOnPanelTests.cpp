#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QQmlEngine>
#include <QSystemTrayIcon>
#include <algorithm>
#include <cstdlib>

#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/tests/tray/FakeTrayManager.h"
#include "Porvalis/MenuBar/StatusController.h"
#include "Porvalis/Model/tests/ModelFixture.h"

// The hub's status item on the live tray port beside a fake XEmbed tray manager on a virtual X11
// display, light and dark panels under either look. Saves what each panel shows where
// PORVALIS_SCREENSHOTS names a folder.
namespace porvalis {
namespace {

using kestrin::ui::test::FakeTrayManager;

class StatusItemOnPanel : public test::ModelTest {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X11 display";
        install("com.quellmark.kestrin.shipped");
        model_->rescan();
        settle();
        ModelAccess::setUpdate(*model_, "com.quellmark.kestrin.shipped", UpdateStatus::available("2.0"));
        model_->rebuildCards();
    }
    void TearDown() override { kestrin::ui::DesktopLook::instance()->setDarkOverride({}); }

    // The item's 2x picture as the panel shows it: the plain mark and the badged one side by side.
    QImage onPanel(const QColor& panel, bool dark) {
        kestrin::ui::DesktopLook::instance()->setDarkOverride(dark);
        QImage shown(2 * 48 + 16, 48, QImage::Format_ARGB32_Premultiplied);
        shown.fill(panel);
        QPainter painter(&shown);
        for (const bool badge : {false, true}) {
            if (!badge) model_->setShowInMenuBar(true);
            ModelAccess::setUpdate(*model_, "com.quellmark.kestrin.shipped",
                                   badge ? UpdateStatus::available("2.0") : UpdateStatus::installing());
            model_->rebuildCards();
            const auto controller = std::make_unique<StatusController>(
                *model_, TrayPort::live(), engine_, [] {}, [] {}, [] {});
            const auto icon = controller->port().item()->icon().pixmap(QSize(18, 18), 2.0).toImage();
            painter.drawImage(QRect(badge ? 64 : 8, 6, 36, 36), icon);
        }
        return shown;
    }

    void save(const QImage& image, const QString& name) {
        const auto folder = qEnvironmentVariable("PORVALIS_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        // Four times as large, so that a reviewer sees the pixels.
        image.scaled(image.size() * 4, Qt::KeepAspectRatio, Qt::FastTransformation).save(folder + "/" + name);
    }

    QQmlEngine engine_;
    std::unique_ptr<PorvalisModel> model_ = makeModel();
};

const QColor lightPanel(236, 236, 234);
const QColor darkPanel(34, 34, 38);

// The middle dot's centre in the drawn strip (the plain mark at 8, 6, twice the 2x picture).
QColor middleDot(const QImage& shown) {
    return shown.pixelColor(8 + 18, 6 + 18);
}

int contrast(const QColor& a, const QColor& b) {
    return std::abs(a.lightness() - b.lightness());
}

TEST_F(StatusItemOnPanel, FollowsTheTraysColourInEitherLook) {
    const struct {
        const char* name;
        QColor panel;
        QColor foreground;
    } panels[] = {
        {"light", lightPanel, QColor(28, 28, 30)},
        {"dark", darkPanel, QColor(242, 242, 240)},
    };
    for (const auto& panel : panels) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(panel.name) + (dark ? " panel, dark look" : " panel, light look"));
            const FakeTrayManager manager(panel.foreground);
            const auto shown = onPanel(panel.panel, dark);
            EXPECT_EQ(middleDot(shown).rgb(), panel.foreground.rgb());
            if (dark) save(shown, QStringLiteral("status-item-%1-panel.png").arg(panel.name));
        }
    }
}

TEST_F(StatusItemOnPanel, WithoutAColourHintReadsOnLightAndDarkPanels) {
    const FakeTrayManager manager(std::nullopt);
    for (const auto& [name, panel] : {std::pair{"light", lightPanel}, std::pair{"dark", darkPanel}}) {
        for (const bool dark : {false, true}) {
            SCOPED_TRACE(std::string(name) + (dark ? " panel, dark look" : " panel, light look"));
            const auto shown = onPanel(panel, dark);
            // The fill stands out on a dark panel, the rim around it on a light one.
            const QColor fill = middleDot(shown);
            const QColor rim = shown.pixelColor(8 + 13, 6 + 18);
            EXPECT_GT(std::max(contrast(fill, panel), contrast(rim, panel)), 150);
            EXPECT_GT(contrast(fill, rim), 150);
            if (dark) save(shown, QStringLiteral("status-item-%1-panel-no-hint.png").arg(name));
        }
    }
}

}  // namespace
}  // namespace porvalis

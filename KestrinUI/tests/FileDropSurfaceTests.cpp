// Real drags through the drop zone's DropArea: the window gets the same drag and drop events a file
// manager or a browser would send, which Qt Quick Test cannot make (its drags carry no data).
#include <gtest/gtest.h>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>
#include <memory>
#include <vector>

#include "KestrinUI/DoingPieces/FileDrop.h"
#include "KestrinUI/tests/QtPrinters.h"

namespace {

using kestrin::ui::FileDrop;

// Shows the surface in a real window and sends it drag events directly. The drop model records
// each batch it delivers, so a test can compare what the surface shows with what arrived.
class FileDropSurfaceTest : public testing::Test {
protected:
    void SetUp() override {
        QQmlComponent component(&engine_);
        component.setData(
            "import QtQuick\nimport KestrinUI\n"
            "Window { required property FileDrop model; width: 400; height: 300; visible: true\n"
            "  FileDropSurface { objectName: 'surface'; anchors.fill: parent; drop: model; symbol: 'folder'\n"
            "    title: 'Drop apps'; line: 'Apps only'; refusal: 'No app here' } }",
            QUrl());
        // The model is a required property, so it has to be given at creation; setting it
        // afterwards would be too late.
        window_.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"model", QVariant::fromValue(&drop_)}})));
        ASSERT_TRUE(window_) << component.errorString().toStdString();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Enters, moves and (unless `leave`) drops; returns whether the drop was accepted.
    bool drag(QMimeData* data, bool leave = false) {
        // The middle of the 400 by 300 window, which the surface fills.
        const QPointF at(200, 150);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &move);
        // Has to be read between the move and the end of the drag, because leaving or dropping
        // clears it.
        targetedWhileOver = drop_.targeted();
        if (leave) {
            QDragLeaveEvent left;
            QCoreApplication::sendEvent(window_.get(), &left);
            return false;
        }
        QDropEvent dropped(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window_.get(), &dropped);
        return dropped.isAccepted();
    }

    QString shownLine() const {
        // A missing line gives an empty text, which fails the comparison instead of crashing the
        // test.
        auto* line = window_->findChild<QObject*>(QStringLiteral("line"));
        return line ? line->property("text").toString() : QString();
    }

    // The caller owns the result; sending drag events does not take it over.
    static QMimeData* files(const QList<QUrl>& urls) {
        auto* data = new QMimeData;
        data->setUrls(urls);
        return data;
    }

    std::vector<QList<QUrl>> taken;
    bool targetedWhileOver = false;
    // The first function decides which files are wanted, the second receives the wanted ones as a
    // single list.
    FileDrop drop_{[](const QUrl& url) { return url.fileName().endsWith(QLatin1String(".app")); },
                   [this](const QList<QUrl>& urls) { taken.push_back(urls); }};
    QQmlEngine engine_;
    // Declared last so that the window is destroyed before the engine and the model its items use.
    std::unique_ptr<QQuickWindow> window_;
};

const QUrl a = QUrl::fromLocalFile(QStringLiteral("/home/ana/a.app"));
const QUrl b = QUrl::fromLocalFile(QStringLiteral("/home/ana/b.txt"));
const QUrl c = QUrl::fromLocalFile(QStringLiteral("/home/ana/c.app"));

TEST_F(FileDropSurfaceTest, FilesLightTheSurfaceAndAreTakenAfterTheDropIsAccepted) {
    std::unique_ptr<QMimeData> data(files({a, b, c}));
    EXPECT_TRUE(drag(data.get()));
    EXPECT_TRUE(targetedWhileOver);
    EXPECT_FALSE(drop_.targeted());
    // The drop is accepted before the files are handed over, which happens once the event loop
    // runs; hence the wait below.
    EXPECT_TRUE(taken.empty());
    ASSERT_TRUE(QTest::qWaitFor([this] { return !taken.empty(); }, 5000));
    // One batch without b.txt: a mixed drop keeps the matching files and does not count as
    // refused.
    EXPECT_EQ(taken, (std::vector<QList<QUrl>>{{a, c}}));
    EXPECT_FALSE(drop_.refused());
    EXPECT_EQ(shownLine(), QStringLiteral("Apps only"));

    std::unique_ptr<QMimeData> again(files({a}));
    drag(again.get(), true);
    EXPECT_TRUE(targetedWhileOver);
    EXPECT_FALSE(drop_.targeted());
}

TEST_F(FileDropSurfaceTest, ARefusedDropShowsTheRefusalUntilADropIsTaken) {
    std::unique_ptr<QMimeData> refused(files({b}));
    // Even a drop with no wanted file is accepted as an event; the refusal shows up later in the
    // model.
    EXPECT_TRUE(drag(refused.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return drop_.refused(); }, 5000));
    EXPECT_EQ(shownLine(), QStringLiteral("No app here"));
    EXPECT_TRUE(taken.empty());

    std::unique_ptr<QMimeData> accepted(files({c}));
    EXPECT_TRUE(drag(accepted.get()));
    ASSERT_TRUE(QTest::qWaitFor([this] { return !drop_.refused(); }, 5000));
    EXPECT_EQ(shownLine(), QStringLiteral("Apps only"));
    // No separate wait is needed: the files must have arrived by the time the refusal is cleared.
    EXPECT_EQ(taken, (std::vector<QList<QUrl>>{{c}}));
}

TEST_F(FileDropSurfaceTest, TextAndWebImagesNeitherLightNorDrop) {
    auto text = std::make_unique<QMimeData>();
    // A path given as plain text is not a file URL, so its .app ending must not matter.
    text->setText(QStringLiteral("/home/ana/a.app"));
    std::unique_ptr<QMimeData> image(files({QUrl(QStringLiteral("https://example.org/logo.png"))}));
    image->setImageData(QImage(4, 4, QImage::Format_ARGB32));
    for (QMimeData* data : {text.get(), image.get()}) {
        SCOPED_TRACE(data->formats().join(QLatin1Char(' ')).toStdString());
        EXPECT_FALSE(drag(data));
        EXPECT_FALSE(targetedWhileOver);
    }
    // Files are delivered after the drop returns, so pending events have to run before an empty
    // list proves anything.
    QCoreApplication::processEvents();
    EXPECT_TRUE(taken.empty());
    EXPECT_FALSE(drop_.refused());
}

}  // namespace

// A sample app with a window saying its name and version, which answers
// org.freedesktop.Application on its bundle identifier's bus name: copied into a bundle as its
// executable, it reads that bundle's Info.plist. Once its name is taken and its window shows it
// writes "<bundle>.ready" beside the bundle, and "<bundle>.activated" at each Activate, as it
// comes forward.
#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QVariantMap>

#include "Platform/Bundle/Bundle.h"
#include "Platform/Workspace/ApplicationBus.h"

namespace {

class Face : public QRasterWindow {
public:
    Face(QString text, QString marks) : text_(std::move(text)), marks_(std::move(marks)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect area(QPoint(), size());
        painter.fillRect(area, Qt::white);
        painter.drawText(area, Qt::AlignCenter, text_);
    }
    void exposeEvent(QExposeEvent* event) override {
        QRasterWindow::exposeEvent(event);
        if (isExposed() && !QFile::exists(marks_ + ".ready"))
            QFile(marks_ + ".ready").open(QIODevice::WriteOnly);
    }

private:
    QString text_;
    QString marks_;
};

class Activation : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    Activation(QWindow& window, QString marks) : window_(window), marks_(std::move(marks)) {}

public slots:
    void Activate(const QVariantMap&) {
        window_.raise();
        window_.requestActivate();
        QFile(marks_ + ".activated").open(QIODevice::WriteOnly);
    }

private:
    QWindow& window_;
    QString marks_;
};

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const auto& bundle = platform::Bundle::main();
    const auto identifier = bundle.identifier().value_or("");
    const auto name = bundle.infoString("CFBundleName").value_or(bundle.path().stem().string());
    const auto version = bundle.infoString("CFBundleShortVersionString").value_or("");
    const auto marks = QString::fromStdString(bundle.path().string());

    Face window(QString::fromStdString(name + " " + version), marks);
    window.setTitle(QString::fromStdString(name));
    window.resize(320, 120);

    // The name is taken before the window shows, so an app that says it is ready answers there.
    Activation activation(window, marks);
    auto bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QString::fromStdString(platform::ApplicationBus::objectPath(identifier)),
                            &activation, QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QString::fromStdString(identifier)))
        return 1;
    window.show();
    return application.exec();
}

#include "SampleWindow.moc"

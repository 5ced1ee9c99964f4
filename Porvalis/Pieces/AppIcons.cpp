#include "Porvalis/Pieces/AppIcons.h"

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QRunnable>
#include <QTextBoundaryFinder>
#include <QThreadPool>
#include <QUrl>
#include <system_error>
#include <utility>

#include "KestrinKit/Colors/AccentPair.h"
#include "Platform/Files/ReadFile.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/ReadKind.h"

namespace porvalis {
namespace {

const QString providerName = QStringLiteral("porvalisicon");
const QString copyProviderName = QStringLiteral("porvaliscopy");

// The size an image is loaded at: the asked one, else 128 pixels square.
QSize wanted(const QSize& requested) {
    return requested.isValid() && !requested.isEmpty() ? requested : QSize(128, 128);
}

// "image://porvalisicon/<kind>/<encoded source>"; kinds "file" and "theme", the hub's own places.
QString imageUrl(const QString& kind, const QString& source) {
    return QStringLiteral("image://%1/%2/%3")
        .arg(providerName, kind, QString::fromLatin1(QUrl::toPercentEncoding(source)));
}

// "image://porvaliscopy/<encoded file>": a file in an installed copy.
QString copyImageUrl(const std::filesystem::path& file) {
    return QStringLiteral("image://%1/%2")
        .arg(copyProviderName,
             QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(file.string()))));
}

// The hub's own pictures, loaded where the view asks (the main thread): nothing there can hang.
class IconProvider : public QQuickImageProvider {
public:
    IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
        const auto slash = id.indexOf(u'/');
        const auto kind = id.left(slash);
        const auto source = QUrl::fromPercentEncoding(id.mid(slash + 1).toLatin1());
        QImage image;
        if (kind == QLatin1String("theme")) {
            image = QIcon::fromTheme(source).pixmap(wanted(requested)).toImage();
        } else {
            QImageReader reader(source);
            reader.setScaledSize(wanted(requested));
            image = reader.read();
        }
        if (size) *size = image.size();
        return image;
    }
};

// The picture in a copy's `file`, at `want`; a null one when it cannot be read. Only a regular file is
// opened, without waiting (platform::openRegularFile): a FIFO named as the icon, or a file another
// process holds under a lease, is a picture that could not be read, not a read that hangs.
QImage copyPicture(const QString& file, const QSize& want) {
    try {
        const auto opened = platform::openRegularFile(file.toStdString());
        QFile device;
        if (!device.open(opened.get(), QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) return {};
        QImageReader reader(&device);
        reader.setScaledSize(want);
        return reader.read();
    } catch (const std::system_error&) {
        return {};
    }
}

// One picture of a copy, read on the global thread pool through the place reader: a copy that does
// not answer costs the pool one bounded wait, then nothing while it still does not answer.
class CopyIconResponse : public QQuickImageResponse, public QRunnable {
public:
    CopyIconResponse(QString file, QSize want) : file_(std::move(file)), want_(want) { setAutoDelete(false); }

    QQuickTextureFactory* textureFactory() const override {
        return QQuickTextureFactory::textureFactoryForImage(image_);
    }
    QString errorString() const override { return error_; }

    void run() override {
        const std::filesystem::path place(file_.toStdString());
        const auto image = platform::PlaceReader::live().read<QImage>(
            platform::ReadKind::picture, place,
            [file = file_, want = want_] { return copyPicture(file, want); });
        if (!image) {
            error_ = QStringLiteral("%1 doesn't answer").arg(file_);
        } else if (image->isNull()) {
            error_ = QStringLiteral("%1 is no picture").arg(file_);
        } else {
            image_ = *image;
        }
        // Emitted on the response's own thread, so whoever asked has connected by then: a read that
        // answers at once (a copy that does not answer) could otherwise end before anyone listens.
        QMetaObject::invokeMethod(
            this, [this] { emit finished(); }, Qt::QueuedConnection);
    }

private:
    QString file_;
    QSize want_;
    QImage image_;
    QString error_;
};

class CopyIconProvider : public QQuickAsyncImageProvider {
public:
    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requested) override {
        auto* response = new CopyIconResponse(QUrl::fromPercentEncoding(id.toLatin1()), wanted(requested));
        QThreadPool::globalInstance()->start(response);
        return response;
    }
};

}  // namespace

QColor AppIconChoice::topColor() const {
    return QColor::fromRgb(top);
}
QColor AppIconChoice::bottomColor() const {
    return QColor::fromRgb(bottom);
}

bool AppIcons::isAccentName(std::string_view accent) {
    if (accent.empty()) return false;
    for (const char c : accent) {
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    }
    return true;
}

QString AppIcons::firstGrapheme(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const auto end = finder.toNextBoundary();
    return end > 0 ? text.left(end) : QString();
}

QString AppIcons::shownIcon(const std::optional<InstalledCopy>& copy) {
    return copy && copy->answers && copy->icon ? QString::fromStdString(copy->icon->string()) : QString();
}

AppIconChoice AppIcons::choose(const std::string& accent, const std::string& name, bool installed,
                               const std::optional<std::filesystem::path>& icon, const Places& places) {
    if (icon) return {copyImageUrl(*icon), {}, 0, 0};
    if (installed && QIcon::hasThemeIcon(places.themeIcon))
        return {imageUrl(QStringLiteral("theme"), places.themeIcon), {}, 0, 0};
    if (isAccentName(accent)) {
        const auto shipped = places.shipped + QStringLiteral("/icon-") + QString::fromStdString(accent) +
                             QStringLiteral(".png");
        if (QFileInfo(shipped).isFile()) return {imageUrl(QStringLiteral("file"), shipped), {}, 0, 0};
    }
    const auto pair = kestrin::AccentPair::named(accent);
    return {QString(), firstGrapheme(QString::fromStdString(name)), pair.dark.top, pair.dark.bottom};
}

AppIconChoice AppIcons::choose(const QString& accent, const QString& name, bool installed,
                               const QString& icon) const {
    std::optional<std::filesystem::path> file;
    if (!icon.isEmpty()) file = std::filesystem::path(icon.toStdString());
    return choose(accent.toStdString(), name.toStdString(), installed, file, places);
}

AppIcons* AppIcons::create(QQmlEngine* engine, QJSEngine*) {
    if (!engine->imageProvider(providerName)) engine->addImageProvider(providerName, new IconProvider);
    if (!engine->imageProvider(copyProviderName))
        engine->addImageProvider(copyProviderName, new CopyIconProvider);
    return new AppIcons;
}

}  // namespace porvalis

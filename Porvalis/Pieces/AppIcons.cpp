#include "Porvalis/Pieces/AppIcons.h"

#include <QColor>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QQmlEngine>
#include <QQuickImageProvider>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <system_error>

#include "KestrinKit/Colors/AccentPair.h"
#include "Platform/Bundle/AppBundle.h"

namespace porvalis {
namespace {

const QString providerName = QStringLiteral("porvalisicon");

// "image://porvalisicon/<kind>/<encoded source>"; kinds "file" and "theme".
QString imageUrl(const QString& kind, const QString& source) {
    return QStringLiteral("image://%1/%2/%3")
        .arg(providerName, kind, QString::fromLatin1(QUrl::toPercentEncoding(source)));
}

class IconProvider : public QQuickImageProvider {
public:
    IconProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
        const auto slash = id.indexOf(u'/');
        const auto kind = id.left(slash);
        const auto source = QUrl::fromPercentEncoding(id.mid(slash + 1).toLatin1());
        const QSize want = requested.isValid() && !requested.isEmpty() ? requested : QSize(128, 128);
        QImage image;
        if (kind == QLatin1String("theme")) {
            image = QIcon::fromTheme(source).pixmap(want).toImage();
        } else {
            QImageReader reader(source);
            reader.setScaledSize(want);
            image = reader.read();
        }
        if (size) *size = image.size();
        return image;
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

std::optional<std::filesystem::path> AppIcons::bundleIconFile(const std::filesystem::path& app) {
    const auto bundle = platform::Bundle::open(app);
    return bundle ? platform::AppBundle::iconFile(*bundle) : std::nullopt;
}

AppIconChoice AppIcons::choose(const std::string& accent, const std::string& name,
                               const std::optional<std::filesystem::path>& installed, const Places& places) {
    std::error_code error;
    if (installed && std::filesystem::exists(*installed, error)) {
        if (const auto file = bundleIconFile(*installed))
            return {imageUrl(QStringLiteral("file"), QString::fromStdString(file->string())), {}, 0, 0};
        if (QIcon::hasThemeIcon(places.themeIcon))
            return {imageUrl(QStringLiteral("theme"), places.themeIcon), {}, 0, 0};
    }
    if (isAccentName(accent)) {
        const auto shipped = places.shipped + QStringLiteral("/icon-") + QString::fromStdString(accent) +
                             QStringLiteral(".png");
        if (QFileInfo(shipped).isFile()) return {imageUrl(QStringLiteral("file"), shipped), {}, 0, 0};
    }
    const auto pair = kestrin::AccentPair::named(accent);
    return {QString(), firstGrapheme(QString::fromStdString(name)), pair.dark.top, pair.dark.bottom};
}

AppIconChoice AppIcons::choose(const QString& accent, const QString& name, const QString& installed) const {
    std::optional<std::filesystem::path> copy;
    if (!installed.isEmpty()) copy = std::filesystem::path(installed.toStdString());
    return choose(accent.toStdString(), name.toStdString(), copy, places);
}

AppIcons* AppIcons::create(QQmlEngine* engine, QJSEngine*) {
    if (!engine->imageProvider(providerName)) engine->addImageProvider(providerName, new IconProvider);
    return new AppIcons;
}

}  // namespace porvalis

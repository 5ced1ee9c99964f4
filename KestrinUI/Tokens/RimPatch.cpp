#include "KestrinUI/Tokens/RimPatch.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <initializer_list>

#include "KestrinUI/Tokens/DrawnImageProvider.h"

namespace kestrin::ui {

namespace {

// A rim is as tall as its card, and a card listing a long history scrolls in its window: 8192 holds
// any the app shows. The image is only as wide as two corners and a column; corners up to 128, over
// five times the kit's largest radius, keep it at 257 pixels (8 MB at the tallest).
constexpr int largestSide = 8192;
constexpr int widestPatch = 2 * 128 + 1;

int pixels(double v) {
    return std::max(0, int(std::lround(v)));
}

// The corner as the shape draws it: at most half the shorter side.
double cappedCorner(double width, double height, double corner) {
    return std::clamp(corner, 0.0, std::min(width, height) / 2);
}

// The columns each corner needs, and the image's width: the shape's own when it is no wider.
int cornerColumns(int width, int height, double corner) {
    return int(std::ceil(cappedCorner(width, height, corner)));
}

int patchWidth(int width, int height, double corner) {
    return std::min(width, 2 * cornerColumns(width, height, corner) + 1);
}

bool allFinite(std::initializer_list<double> values) {
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

QString idNumber(double v) {
    return QString::number(v, 'g', 6);
}

}  // namespace

QString RimPatch::source(double width, double height, double corner, double line, double gradientEnd,
                         const QColor& top, const QColor& bottom) const {
    if (!allFinite({width, height, corner, line, gradientEnd}) || width > largestSide || height > largestSide)
        return {};
    const int w = pixels(width);
    const int h = pixels(height);
    if (w <= 2 * line || h <= 2 * line || line <= 0 || patchWidth(w, h, corner) > widestPatch) return {};
    return QStringLiteral("image://%1/%2/%3/%4/%5/%6/%7/%8")
        .arg(QLatin1String(providerName), QString::number(patchWidth(w, h, corner)), QString::number(h),
             idNumber(cappedCorner(w, h, corner)), idNumber(line), idNumber(gradientEnd),
             top.name(QColor::HexArgb).mid(1), bottom.name(QColor::HexArgb).mid(1));
}

int RimPatch::border(double width, double height, double corner) const {
    const int w = pixels(width);
    const int h = pixels(height);
    return patchWidth(w, h, corner) < w ? cornerColumns(w, h, corner) : 0;
}

QImage RimPatch::draw(int width, int height, double corner, double line, double gradientEnd,
                      const QColor& top, const QColor& bottom) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const double c = cappedCorner(width, height, corner);
    QPainterPath band;
    band.setFillRule(Qt::OddEvenFill);
    band.addRoundedRect(QRectF(0, 0, width, height), c, c);
    band.addRoundedRect(QRectF(line, line, width - 2 * line, height - 2 * line), std::max(0.0, c - line),
                        std::max(0.0, c - line));
    QLinearGradient fill(0, 0, 0, std::max(gradientEnd, 0.0001));
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(band, fill);
    return image;
}

QImage RimPatch::drawSource(const QString& id) {
    const auto parts = id.split(QLatin1Char('/'));
    if (parts.size() != 7) return {};
    bool ok[5] = {};
    const int width = parts[0].toInt(&ok[0]);
    const int height = parts[1].toInt(&ok[1]);
    const double corner = parts[2].toDouble(&ok[2]);
    const double line = parts[3].toDouble(&ok[3]);
    const double gradientEnd = parts[4].toDouble(&ok[4]);
    const auto top = QColor::fromString(QLatin1Char('#') + parts[5]);
    const auto bottom = QColor::fromString(QLatin1Char('#') + parts[6]);
    if (!std::all_of(std::begin(ok), std::end(ok), [](bool b) { return b; }) ||
        !allFinite({corner, line, gradientEnd}) || !top.isValid() || !bottom.isValid() || width <= 2 * line ||
        height <= 2 * line || line <= 0 || width > widestPatch || height > largestSide)
        return {};
    return draw(width, height, corner, line, gradientEnd, top, bottom);
}

RimPatch* RimPatch::create(QQmlEngine* engine, QJSEngine*) {
    DrawnImageProvider::addTo(engine, QLatin1String(providerName), &drawSource);
    return new RimPatch(nullptr);
}

}  // namespace kestrin::ui

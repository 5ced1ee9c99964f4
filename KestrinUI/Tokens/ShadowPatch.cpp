#include "KestrinUI/Tokens/ShadowPatch.h"

#include <QPainter>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>
#include <vector>

#include "KestrinUI/Tokens/DrawnImageProvider.h"

namespace kestrin::ui {

namespace {

int whole(double corner) {
    return std::max(0, int(std::lround(corner)));
}

int kernelRadius(int samples) {
    return std::max(0, samples / 2);
}

// The blur's weights as `DropShadow` takes them: a Gaussian of deviation (radius + 1) / 3.3333
// over the taps -reach..reach, summing to one.
std::vector<double> weights(double radius, int reach) {
    const double deviation = std::max(0.00001, (radius + 1) / 3.3333);
    std::vector<double> w;
    double sum = 0;
    for (int i = -reach; i <= reach; ++i) {
        w.push_back(std::exp(-double(i) * i / (2 * deviation * deviation)));
        sum += w.back();
    }
    for (auto& v : w) v /= sum;
    return w;
}

// One pass along the rows or along the columns of a `width` × `height` mask: each sum is spread by
// 1 / 0.98 and clamped, and kept in eight bits, as the effect's passes write into a texture. Taps
// beyond the mask's edge count as clear. Each tap is added to every sum it reaches before the next
// tap is: every sum still adds its taps in order, and the additions run along whole lines.
std::vector<double> pass(const std::vector<double>& in, int width, int height, bool rows,
                         const std::vector<double>& w) {
    const int reach = int(w.size() / 2);
    std::vector<double> sums(in.size(), 0.0);
    for (int i = -reach; i <= reach; ++i) {
        const double weight = w[std::size_t(i + reach)];
        if (rows) {
            const int first = std::max(0, -i);
            const int last = std::min(width, width - i);
            for (int y = 0; y < height; ++y) {
                const double* from = in.data() + std::ptrdiff_t(y) * width + i;
                double* to = sums.data() + std::ptrdiff_t(y) * width;
                for (int x = first; x < last; ++x) to[x] += weight * from[x];
            }
        } else {
            for (int y = std::max(0, -i); y < std::min(height, height - i); ++y) {
                const double* from = in.data() + std::ptrdiff_t(y + i) * width;
                double* to = sums.data() + std::ptrdiff_t(y) * width;
                for (int x = 0; x < width; ++x) to[x] += weight * from[x];
            }
        }
    }
    for (auto& sum : sums) sum = std::round(std::min(1.0, sum / 0.98) * 255) / 255;
    return sums;
}

// The shape's place in its image, clear by the blur's reach on every side, and its corner.
struct Outline {
    QRectF rect;
    double round;
};

Outline outline(int corner, int samples, int height) {
    const int k = kernelRadius(samples);
    const int shapeWidth = 2 * (corner + k) + 1;
    const int shapeHeight = height > 0 ? height : shapeWidth;
    return {QRectF(k, k, shapeWidth, shapeHeight), std::min(double(corner), shapeHeight / 2.0)};
}

// The blurred shape's coverage in eight bits, which every colour of one shape shares.
QImage blurredShape(int corner, double radius, int samples, int height) {
    const int k = kernelRadius(samples);
    const auto shape = outline(corner, samples, height);
    const int width = int(shape.rect.width()) + 2 * k;
    const int tall = int(shape.rect.height()) + 2 * k;
    QImage mask(width, tall, QImage::Format_Alpha8);
    mask.fill(0);
    {
        QPainter painter(&mask);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(shape.rect, shape.round, shape.round);
    }
    std::vector<double> alpha(std::size_t(width * tall));
    for (int y = 0; y < tall; ++y) {
        const auto* line = mask.constScanLine(y);
        for (int x = 0; x < width; ++x) alpha[std::size_t(y * width + x)] = line[x] / 255.0;
    }
    const auto w = weights(radius, k);
    alpha = pass(pass(alpha, width, tall, true, w), width, tall, false, w);
    for (int y = 0; y < tall; ++y) {
        auto* line = mask.scanLine(y);
        for (int x = 0; x < width; ++x) line[x] = uchar(std::lround(alpha[std::size_t(y * width + x)] * 255));
    }
    return mask;
}

// The shapes drawn so far: the tiles' glows differ in colour only, so a window of them blurs a
// handful of shapes once. Images are asked for on the interface thread and on Qt's image loader.
QImage cachedShape(int corner, double radius, int samples, int height) {
    using Key = std::tuple<int, double, int, int>;
    static std::mutex mutex;
    static std::map<Key, QImage> shapes;
    const Key key{corner, radius, samples, height};
    {
        const std::lock_guard lock(mutex);
        if (const auto found = shapes.find(key); found != shapes.end()) return found->second;
    }
    auto shape = blurredShape(corner, radius, samples, height);
    const std::lock_guard lock(mutex);
    // A bound, not a policy: a program draws a few dozen shapes at most.
    if (shapes.size() >= 256) shapes.clear();
    shapes.emplace(key, shape);
    return shape;
}

}  // namespace

QString ShadowPatch::source(double corner, double radius, int samples, const QColor& color, int height,
                            double cutDrop) const {
    if (!std::isfinite(corner) || !std::isfinite(radius) || !std::isfinite(cutDrop)) return {};
    const auto solid = QStringLiteral("image://%1/%2/%3/%4/%5/%6")
                           .arg(QLatin1String(providerName), QString::number(whole(corner)),
                                QString::number(radius, 'g', 6), QString::number(samples),
                                color.name(QColor::HexArgb).mid(1), QString::number(std::max(0, height)));
    return cutDrop < 0 ? solid : solid + QLatin1Char('/') + QString::number(cutDrop, 'g', 6);
}

int ShadowPatch::reach(int samples) const {
    return kernelRadius(samples);
}

int ShadowPatch::border(double corner, int samples) const {
    return whole(corner) + 2 * kernelRadius(samples);
}

QImage ShadowPatch::draw(int corner, double radius, int samples, const QColor& color, int height,
                         double cutDrop) {
    const auto shape = cachedShape(corner, radius, samples, height);
    QImage image(shape.size(), QImage::Format_ARGB32_Premultiplied);
    const double a = color.alphaF();
    // The premultiplied colour of each of the 256 coverages the shape can have.
    std::array<QRgb, 256> paint{};
    for (int coverage = 0; coverage < 256; ++coverage) {
        const double f = coverage / 255.0 * a;
        const auto channel = [f](double c) { return int(std::lround(c * f * 255)); };
        paint[std::size_t(coverage)] = qRgba(channel(color.redF()), channel(color.greenF()),
                                             channel(color.blueF()), int(std::lround(f * 255)));
    }
    for (int y = 0; y < shape.height(); ++y) {
        const auto* in = shape.constScanLine(y);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < shape.width(); ++x) line[x] = paint[in[x]];
    }
    if (cutDrop >= 0) {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        const auto cut = outline(corner, samples, height);
        painter.drawRoundedRect(cut.rect.translated(0, -cutDrop), cut.round, cut.round);
    }
    return image;
}

QImage ShadowPatch::drawSource(const QString& id) {
    const auto parts = id.split(QLatin1Char('/'));
    if (parts.size() != 5 && parts.size() != 6) return {};
    bool cornerOk = false, radiusOk = false, samplesOk = false, heightOk = false, cutOk = true;
    const int corner = parts[0].toInt(&cornerOk);
    const double radius = parts[1].toDouble(&radiusOk);
    const int samples = parts[2].toInt(&samplesOk);
    const auto color = QColor::fromString(QLatin1Char('#') + parts[3]);
    const int height = parts[4].toInt(&heightOk);
    const double cutDrop = parts.size() == 6 ? parts[5].toDouble(&cutOk) : -1;
    if (!cornerOk || !radiusOk || !samplesOk || !heightOk || !cutOk || !color.isValid() || corner < 0 ||
        corner > 512 || !std::isfinite(radius) || radius < 0 || samples < 0 || samples > 256 || height < 0 ||
        height > 1024 || (parts.size() == 6 && !(cutDrop >= 0 && cutDrop <= 256)))
        return {};
    return draw(corner, radius, samples, color, height, cutDrop);
}

ShadowPatch* ShadowPatch::create(QQmlEngine* engine, QJSEngine*) {
    DrawnImageProvider::addTo(engine, QLatin1String(providerName), &drawSource);
    return new ShadowPatch(nullptr);
}

}  // namespace kestrin::ui

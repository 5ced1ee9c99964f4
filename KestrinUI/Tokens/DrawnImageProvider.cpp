/*
 * Serves QML images drawn on request by a function of their id; the engine owns each provider, and
 * a name already taken keeps its first.
 */
#include "KestrinUI/Tokens/DrawnImageProvider.h"

#include <QQmlEngine>

namespace kestrin::ui {

QImage DrawnImageProvider::requestImage(const QString& id, QSize* size, const QSize&) {
    auto image = draw_(id);
    if (size) *size = image.size();
    return image;
}

void DrawnImageProvider::addTo(QQmlEngine* engine, const QString& name, Draw draw) {
    if (!engine->imageProvider(name)) engine->addImageProvider(name, new DrawnImageProvider(draw));
}

}  // namespace kestrin::ui

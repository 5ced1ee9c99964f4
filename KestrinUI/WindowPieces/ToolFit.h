#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

namespace kestrin::ui {

// How many of a tool row's tools fit its width beside the pinned tools; the rest go into More.
class ToolFit : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // The drawn width of a title in the tool buttons' font.
    using Measurer = std::function<double(const QString& title)>;
    // 12 px DemiBold, as the buttons draw.
    static Measurer liveMeasurer();

    // A button's width: the title, the symbol and the paddings.
    static double estimatedWidth(const QString& title, const Measurer& measure);
    // All tools when they fit together with the pinned (then there is no More); otherwise as many
    // from the first as fit beside More, possibly none. No tools: 0.
    static int count(double width, const QStringList& tools, const QStringList& pinned, const QString& more,
                     const Measurer& measure);

    // count() with the live font and the More label.
    Q_INVOKABLE int fitted(double width, const QStringList& tools, const QStringList& pinned) const;
};

}  // namespace kestrin::ui

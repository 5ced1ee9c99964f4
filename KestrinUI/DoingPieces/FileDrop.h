#pragma once
#include <QtQml/qqmlregistration.h>
#include <QJSValue>
#include <QList>
#include <QObject>
#include <QUrl>
#include <functional>

namespace kestrin::ui {

// The model behind a file drop zone: turns a drop's URLs into the files the caller's test accepts,
// hands those over once per drop and remembers whether the last drop was refused and whether a drag
// of files hovers. In QML `accepts` (url → bool) and `take` (urls) are functions set when the model
// is made.
class FileDrop : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool refused READ refused WRITE setRefused NOTIFY refusedChanged)
    Q_PROPERTY(bool targeted READ targeted WRITE setTargeted NOTIFY targetedChanged)
    Q_PROPERTY(QJSValue accepts WRITE setAccepts READ acceptsFunction)
    Q_PROPERTY(QJSValue take WRITE setTake READ takeFunction)

public:
    using Accepts = std::function<bool(const QUrl&)>;
    using Take = std::function<void(const QList<QUrl>&)>;

    explicit FileDrop(QObject* parent = nullptr);
    FileDrop(Accepts accepts, Take take, QObject* parent = nullptr);

    bool refused() const { return refused_; }
    void setRefused(bool refused);
    bool targeted() const { return targeted_; }
    void setTargeted(bool targeted);

    // A drop's URLs, in order: each one that is no local file could not be read as one and is
    // skipped without a message; the rest go to `finish`.
    Q_INVOKABLE void load(const QList<QUrl>& urls);
    // Keeps the URLs `accepts` takes (each tested once, order kept), writes `refused` (true exactly
    // when there were URLs and none was kept; notified at every call, changed or not) and calls
    // `take` once when any was kept.
    Q_INVOKABLE void finish(const QList<QUrl>& urls);

    // Whether a drag carries any local file, which the drop zone takes; text, web images and other
    // URLs alone it does not.
    Q_INVOKABLE static bool carriesFiles(const QList<QUrl>& urls);

    // The border's dash pattern (6 points on, 5 off) in units of its line width, as Qt counts it.
    Q_INVOKABLE static QList<qreal> dashPattern(qreal lineWidth);

signals:
    void refusedChanged();
    void targetedChanged();

private:
    void setAccepts(const QJSValue& accepts);
    void setTake(const QJSValue& take);
    QJSValue acceptsFunction() const { return acceptsFunction_; }
    QJSValue takeFunction() const { return takeFunction_; }

    Accepts accepts_;
    Take take_;
    QJSValue acceptsFunction_;
    QJSValue takeFunction_;
    bool refused_ = false;
    bool targeted_ = false;
};

}  // namespace kestrin::ui

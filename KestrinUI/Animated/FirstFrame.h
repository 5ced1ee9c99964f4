#pragma once
#include <QObject>
#include <QQuickWindow>

namespace kestrin::ui {

// Whether a window is still ahead of its first frame since it was shown: what its scene holds when
// that frame is polished, items a view makes while laying it out included, is what the window first
// shows. A hidden or unexposed window is ahead of it too. Read on the interface thread; one watch
// per window, its child, made at the first question.
class FirstFrame : public QObject {
    Q_OBJECT

public:
    static bool ahead(QQuickWindow& window);

private:
    explicit FirstFrame(QQuickWindow& window);

    bool pending_;
};

}  // namespace kestrin::ui

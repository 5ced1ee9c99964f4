#pragma once
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <string>

#include "Porvalis/Bridge/ModelBridge.h"

namespace porvalis {

// Which page the main window's content shows and what one Esc press does, for the model's page
// fields. `showsDetail` is true when `detail` names an app that has a card; `onDetail` whenever
// `detail` is set, card or not (the header then shows Back and no filter picker). Main thread.
class PageRules : public ModelBridge {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showsDetail READ showsDetail NOTIFY pageChanged)
    Q_PROPERTY(bool onDetail READ onDetail NOTIFY pageChanged)

public:
    enum class Page { grid, detail };
    // What one Esc press does: the screenshot viewer closes first, then the detail page.
    enum class Escape { closeViewer, leaveDetail, nothing };

    static Page page(const std::optional<std::string>& detail, bool detailHasCard);
    static Escape escape(std::optional<int> shot, const std::optional<std::string>& detail);

    explicit PageRules(QObject* parent = nullptr);

    bool showsDetail() const;
    bool onDetail() const;

    // Takes the one step `escape` names; false when there was none, so the key goes on.
    Q_INVOKABLE bool stepBack() const;

signals:
    void pageChanged();
};

}  // namespace porvalis

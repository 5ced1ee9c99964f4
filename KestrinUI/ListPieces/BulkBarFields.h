#pragma once
#include <QtQml/qqml.h>
#include <QObject>
#include <QString>
#include <QVariant>
#include <optional>

namespace kestrin::ui {

// What a bulk bar shows, as its two forms derive it. The ticks form counts ticked rows and offers
// the tick buttons, never actions; the selected form counts selected rows and offers at most the
// first three actions, never the tick buttons.
class BulkBarFields {
    Q_GADGET
    Q_PROPERTY(QString line MEMBER line CONSTANT)
    Q_PROPERTY(QString untickTitle MEMBER untickTitle CONSTANT)
    Q_PROPERTY(bool canUntick MEMBER canUntick CONSTANT)
    Q_PROPERTY(bool tickButtons MEMBER tickButtons CONSTANT)
    Q_PROPERTY(int actionsShown MEMBER actionsShown CONSTANT)

public:
    enum class Untick { all, shown };

    static BulkBarFields ticks(qint64 ticked, qint64 total, const std::optional<QString>& size,
                               Untick untick);
    static BulkBarFields selected(qint64 count, qsizetype actions);
    // Space before the line: 4 when the tick-all button is there, else none.
    static double lineGap(bool tickAllShown) { return tickAllShown ? 4 : 0; }

    QString line;
    QString untickTitle;
    bool canUntick = false;
    bool tickButtons = false;
    int actionsShown = 0;

    friend bool operator==(const BulkBarFields&, const BulkBarFields&) = default;
};

// The forms in QML: `BulkBarFields.ticks(3, 10, "1.2 MB", BulkBarFields.Shown)` (size undefined for
// none), `BulkBarFields.selected(5, actions.length)`.
class BulkBarForms : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(BulkBarFields)
    QML_SINGLETON

public:
    enum Untick { All, Shown };
    Q_ENUM(Untick)

    using QObject::QObject;
    Q_INVOKABLE kestrin::ui::BulkBarFields ticks(qint64 ticked, qint64 total, const QVariant& size,
                                                 int untick) const;
    Q_INVOKABLE kestrin::ui::BulkBarFields selected(qint64 count, int actions) const {
        return BulkBarFields::selected(count, actions);
    }
    Q_INVOKABLE double lineGap(bool tickAllShown) const { return BulkBarFields::lineGap(tickAllShown); }
};

// Makes `BulkBarFields` a value type QML can hold and hand back.
struct BulkBarFieldsValue {
    Q_GADGET
    QML_FOREIGN(kestrin::ui::BulkBarFields)
    QML_VALUE_TYPE(bulkBarFields)
};

}  // namespace kestrin::ui

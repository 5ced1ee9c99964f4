#pragma once
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <QAbstractListModel>
#include <QString>
#include <QVariant>
#include <memory>

#include "KestrinUI/TickTable/Coordinator.h"

namespace kestrin::ui {

// The tick table's rows as a list model, and the table's side of the coordinator: the list view
// shows `count` rows (what the coordinator last told it), with the roles id, kind, revision and
// height. A count change inserts or removes rows at the end, a reload resets the model, and a
// refill changes the id and revision of every row, so live delegates show the new rows without
// being made again. The values are taken together once per turn of the event loop, so that
// bindings that change in any order land as one update. Ids are strings; keys any QML value.
class TickTableModel : public QAbstractListModel, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    // [{id, kind, height}]
    Q_PROPERTY(QVariantList rows READ rows WRITE setRows NOTIFY rowsChanged)
    Q_PROPERTY(QVariant rowsKey READ rowsKey WRITE setRowsKey NOTIFY rowsKeyChanged)
    // A number: fixed heights; undefined: each row's own. Read when the table is made.
    Q_PROPERTY(QVariant rowHeight READ rowHeight WRITE setRowHeight NOTIFY rowHeightChanged)
    Q_PROPERTY(qint64 revision READ revision WRITE setRevision NOTIFY revisionChanged)
    Q_PROPERTY(QVariant chosen READ chosen WRITE setChosen NOTIFY chosenChanged)
    Q_PROPERTY(bool selects READ selects WRITE setSelects NOTIFY selectsChanged)
    Q_PROPERTY(QVariant scrollTo READ scrollTo WRITE setScrollTo NOTIFY scrollToChanged)
    Q_PROPERTY(int selectedRow READ selectedRow NOTIFY selectedRowChanged)

public:
    using Coordinator = TickTable::Coordinator<QString, QVariant>;
    enum Role { IdRole = Qt::UserRole + 1, KindRole, RevisionRole, HeightRole };

    explicit TickTableModel(QObject* parent = nullptr);
    ~TickTableModel() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void classBegin() override {}
    void componentComplete() override;

    QVariantList rows() const { return rowsList_; }
    void setRows(const QVariantList& rows);
    QVariant rowsKey() const { return rowsKey_; }
    void setRowsKey(const QVariant& key);
    QVariant rowHeight() const { return rowHeight_; }
    void setRowHeight(const QVariant& height);
    qint64 revision() const { return revision_; }
    void setRevision(qint64 revision);
    QVariant chosen() const { return chosen_; }
    void setChosen(const QVariant& id);
    bool selects() const { return selects_; }
    void setSelects(bool selects);
    QVariant scrollTo() const { return scrollTo_; }
    void setScrollTo(const QVariant& id);
    int selectedRow() const { return selected_; }

    // The user's input: a click on a row (-1 below the rows), a double click, a key press; `key`
    // answers whether the table took the key.
    Q_INVOKABLE void click(int row);
    Q_INVOKABLE void doubleClick(int row);
    Q_INVOKABLE bool key(int key, int modifiers);

    // Carries out a pending update now rather than at the next turn of the event loop.
    Q_INVOKABLE void flush();

signals:
    void rowsChanged();
    void rowsKeyChanged();
    void rowHeightChanged();
    void revisionChanged();
    void chosenChanged();
    void selectsChanged();
    void scrollToChanged();
    void selectedRowChanged();
    void chosenWritten(const QVariant& id);  // the user chose a row, or none
    void tick(const QString& id);
    void open(const QString& id);
    void scrollRequested(int row);

private:
    Coordinator::Value value() const;
    TickTable::TablePort port();
    void scheduleUpdate();
    void setSelected(int row);
    void setCount(int count);

    QVariantList rowsList_;
    std::shared_ptr<const TickTable::RowsBox<QString>> box_;
    QVariant rowsKey_;
    QVariant rowHeight_;
    double madeHeight_ = 0;
    qint64 revision_ = 0;
    QVariant chosen_;
    bool selects_ = true;
    QVariant scrollTo_;
    std::unique_ptr<Coordinator> coordinator_;
    int count_ = 0;
    int selected_ = -1;
    int clicked_ = -1;
    bool pending_ = false;
};

}  // namespace kestrin::ui

#pragma once
#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <optional>

#include "KestrinUI/Core/Accent.h"
#include "Porvalis/Pieces/MainControlLook.h"
#include "PorvalisCore/Cards/CardInput.h"
#include "PorvalisCore/Cards/CardView.h"

namespace porvalis {

class PorvalisModel;

// One card tile's values as QML binds them, from the model's card and card view of `cardId`,
// re-read whenever the model publishes cards or the just-installed marks; and the tile's actions.
// `exists` is false when the model has no card or no card view of that id. Main thread.
class TileSource : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString cardId READ cardId WRITE setCardId NOTIFY cardIdChanged)
    Q_PROPERTY(bool exists READ exists NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString accentName READ accentName NOTIFY changed)
    // `AccentPair::named` of the row's accent: the fallback pair for an unknown name.
    Q_PROPERTY(kestrin::ui::Accent accent READ accent NOTIFY changed)
    Q_PROPERTY(QString installedPath READ installedPath NOTIFY changed)
    Q_PROPERTY(QString stateLine READ stateLine NOTIFY changed)
    Q_PROPERTY(bool warning READ warning NOTIFY changed)
    Q_PROPERTY(bool justInstalled READ justInstalled NOTIFY changed)
    // `tileLine`: its text, whether it is drawn as a warning, and its line limit (0: none).
    Q_PROPERTY(QString line READ line NOTIFY changed)
    Q_PROPERTY(bool lineWarning READ lineWarning NOTIFY changed)
    Q_PROPERTY(int lineLimit READ lineLimit NOTIFY changed)
    // The More button shows, and its entries when the installed copy is managed.
    Q_PROPERTY(bool showsMenu READ showsMenu NOTIFY changed)
    Q_PROPERTY(bool managed READ managed NOTIFY changed)
    // The card button's description, as AT-SPI has no value or hint for a button: the card's
    // accessibility value, then "Opens details".
    Q_PROPERTY(QString accessibilityDescription READ accessibilityDescription NOTIFY changed)
    Q_PROPERTY(porvalis::MainControlLook control READ control NOTIFY changed)
    // The tile's own words: {more, showInFinder, remove, opensDetails}.
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)

public:
    explicit TileSource(QObject* parent = nullptr);

    QObject* model() const;
    void setModel(QObject* model);
    QString cardId() const { return cardId_; }
    void setCardId(const QString& id);

    bool exists() const;
    QString name() const;
    QString accentName() const;
    kestrin::ui::Accent accent() const;
    QString installedPath() const;
    QString stateLine() const;
    bool warning() const;
    bool justInstalled() const;
    QString line() const;
    bool lineWarning() const;
    int lineLimit() const;
    bool showsMenu() const;
    bool managed() const;
    QString accessibilityDescription() const;
    MainControlLook control() const;
    QVariantMap texts() const;

    // Opens the card's detail page.
    Q_INVOKABLE void openDetail() const;
    // The card's main button: the model decides now what it does.
    Q_INVOKABLE void primaryAction(const QString& id) const;
    // Shows the managed copy in the file manager.
    Q_INVOKABLE void reveal() const;
    // Asks for the removal confirmation.
    Q_INVOKABLE void remove() const;

signals:
    void modelChanged();
    void cardIdChanged();
    void changed();

private:
    // Reads the card and its view once per change, for all the properties.
    void reload();

    QPointer<PorvalisModel> model_;
    QString cardId_;
    QMetaObject::Connection cards_;
    QMetaObject::Connection marks_;
    std::optional<CardInput> card_;
    std::optional<CardView> view_;
};

}  // namespace porvalis

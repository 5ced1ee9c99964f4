/*
 * Carries the model's pending confirmation to the dialog and the pressed button back to the model.
 * rebuild() turns the confirmation into `content_`, from which the title, message and buttons are
 * read; choose() looks up the pressed button's action there, clears the confirmation and then
 * starts the action. The index it takes is thus a position in the list that buttons() returned.
 */
#include "Porvalis/Confirmations/ConfirmationCalls.h"

#include <QVariantMap>

#include "KestrinUI/Core/QtText.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {
namespace {

using kestrin::ui::qtText;

// The strings are what QML compares, so they must match the header's list. The switch has no
// default, which lets the compiler warn about a new role.
const char* roleName(ConfirmationContent::Role role) {
    switch (role) {
        case ConfirmationContent::Role::destructive:
            return "destructive";
        case ConfirmationContent::Role::cancel:
            return "cancel";
        case ConfirmationContent::Role::none:
            break;
    }
    return "";
}

}  // namespace

ConfirmationCalls::ConfirmationCalls(QObject* parent) : ModelBridge(parent) {
    // Cards are followed as well because the texts contain app names taken from them.
    follow({&PorvalisModel::confirmChanged, &PorvalisModel::cardsChanged}, [this] { rebuild(); });
}

void ConfirmationCalls::rebuild() {
    // Cleared first, so without a model or a confirmation nothing of the last dialog remains, and
    // `changed` still goes out to hide it.
    content_.reset();
    if (const auto* model = this->model(); model && model->confirm()) {
        content_ = ConfirmationContent::make(
            *model->confirm(),
            [model](const std::string& id) {
                const auto card = model->card(id);
                return card ? card->row.name : std::string();
            },
            [model](const std::vector<std::string>& ids) { return model->names(ids); });
    }
    emit changed();
}

bool ConfirmationCalls::shown() const {
    return content_.has_value();
}

QString ConfirmationCalls::confirmId() const {
    return model() && model()->confirm() ? qtText(model()->confirm()->id()) : QString();
}

QString ConfirmationCalls::title() const {
    return content_ ? qtText(content_->title) : QString();
}

QString ConfirmationCalls::message() const {
    return content_ ? qtText(content_->message) : QString();
}

QVariantList ConfirmationCalls::buttons() const {
    QVariantList list;
    if (!content_) return list;
    for (const auto& button : content_->buttons) {
        list.append(QVariantMap{{"label", qtText(button.label)},
                                {"role", QString::fromLatin1(roleName(button.role))}});
    }
    return list;
}

void ConfirmationCalls::choose(int index) {
    // Indexes come from QML and may be out of range, or arrive when the dialog's content is
    // already gone; such a press does nothing.
    if (!model() || !content_ || index < 0 || index >= static_cast<int>(content_->buttons.size())) return;
    // Has to be a copy: clearing the confirmation on the next line can run rebuild(), which
    // destroys `content_` and the button in it.
    const auto action = content_->buttons[static_cast<std::size_t>(index)].action;
    model()->setConfirm(std::nullopt);
    using Kind = ConfirmationContent::Action::Kind;
    switch (action.kind) {
        case Kind::remove:
            // The id is captured by value because `action` is gone when the queued call runs. The
            // model is looked up again then, as it may have been replaced or removed meanwhile.
            // With `this` as context, the call is dropped if the bridge is destroyed first.
            // front() relies on ConfirmationContent::make giving this kind exactly one id.
            QMetaObject::invokeMethod(
                this,
                [this, id = action.ids.front()] {
                    if (model()) model()->remove(id);
                },
                Qt::QueuedConnection);
            break;
        case Kind::runUpdate:
            QMetaObject::invokeMethod(
                this,
                [this, id = action.ids.front()] {
                    if (model()) model()->runUpdate(id);
                },
                Qt::QueuedConnection);
            break;
        case Kind::startUpdates:
            // Unlike the two cases above, this runs within the press itself.
            model()->startUpdates(action.ids);
            break;
        case Kind::none:
            break;
    }
}

void ConfirmationCalls::dismiss() {
    if (model()) model()->setConfirm(std::nullopt);
}

}  // namespace porvalis

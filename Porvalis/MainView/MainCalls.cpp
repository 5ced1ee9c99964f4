#include "Porvalis/MainView/MainCalls.h"

#include "KestrinUI/System/UrlOpener.h"
#include "Platform/Log/Logger.h"
#include "Porvalis/Model/PorvalisModel.h"

namespace porvalis {
namespace {

const platform::Logger& log() {
    static const platform::Logger logger(PorvalisModel::hubId, "install");
    return logger;
}

}  // namespace

MainCalls::MainCalls(QObject* parent) : QObject(parent) {}

bool MainCalls::mayOpen(const QUrl& url, const std::optional<QString>& supportAddress) {
    using Kind = kestrin::ui::UrlOpener::Kind;
    const auto kind = kestrin::ui::UrlOpener::kind(url, supportAddress);
    return kind == Kind::web || kind == Kind::supportMail;
}

QObject* MainCalls::model() const {
    return model_.data();
}

void MainCalls::setModel(QObject* model) {
    auto* typed = qobject_cast<PorvalisModel*>(model);
    if (typed == model_ && (handle_ || !typed)) return;
    model_ = typed;
    if (handle_) handle_->deleteLater();
    handle_ = nullptr;
    if (typed) {
        auto calls = typed->system().mac;
        const auto address = typed->setup().supportEmail;
        const std::optional<QString> support =
            address.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(address));
        calls.open = [open = calls.open, support](const QUrl& url) {
            if (mayOpen(url, support)) {
                open(url);
            } else {
                log().notice("not opening a link with the scheme \"{}\"", url.scheme().toStdString());
            }
        };
        handle_ = new kestrin::ui::MacCallsHandle(std::move(calls), this);
    }
    emit callsChanged();
}

}  // namespace porvalis

/*
 * Builds a handle over a copy of the model's system calls whose open function first checks the
 * link. The handle is built anew when the bridge calls rebuild, and is null while there is no
 * model.
 */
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

MainCalls::MainCalls(QObject* parent) : ModelBridge(parent) {
    follow({}, [this] { rebuild(); });
}

bool MainCalls::mayOpen(const QUrl& url, const std::optional<QString>& supportAddress) {
    using Kind = kestrin::ui::UrlOpener::Kind;
    const auto kind = kestrin::ui::UrlOpener::kind(url, supportAddress);
    return kind == Kind::web || kind == Kind::supportMail;
}

void MainCalls::rebuild() {
    // Deletion is deferred so that users of the old handle can move to the new one when the change
    // is announced below.
    if (handle_) handle_->deleteLater();
    handle_ = nullptr;
    if (auto* model = this->model()) {
        auto calls = model->system().mac;
        const auto address = model->setup().supportEmail;
        const std::optional<QString> support =
            address.empty() ? std::nullopt : std::optional<QString>(QString::fromStdString(address));
        // The closure captures a copy of the calls taken before `open` is replaced, so the inner
        // open is the model's own; a capture by reference would make it call itself.
        calls.open = [calls, support](const QUrl& url) {
            if (mayOpen(url, support)) {
                calls.open(url);
            } else {
                log().notice("not opening a link with the scheme \"{}\"", url.scheme().toStdString());
                // A refused link still gets an answer, false, under the form shownAs gives it.
                calls.answerFor(kestrin::ui::MacCalls::shownAs(url))(false);
            }
        };
        handle_ = new kestrin::ui::MacCallsHandle(std::move(calls), this);
    }
    emit callsChanged();
}

}  // namespace porvalis

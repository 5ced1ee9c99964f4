#include <algorithm>
#include <variant>

#include "KestrinKit/Text/Formatting.h"
#include "KestrinKit/Variants/Overloaded.h"
#include "PorvalisCore/Grid/GridLogic.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis::GridLogic {

namespace {

using kestrin::Overloaded;

constexpr std::int64_t roundingThreshold = 9'999'999;
constexpr std::int64_t million = 1'000'000;

// The download size of every installable card. Each size is held to the catalog's cap and the sum
// saturates there, so neither the sum nor the rounding after it can overflow, whatever a row that
// was built by hand carries.
std::int64_t installAllBytes(std::span<const CardInput> cards) {
    constexpr auto cap = PorvalisCatalog::Download::maxBytes;
    std::int64_t sum = 0;
    for (const auto& card : cards) {
        if (!card.canInstall()) continue;
        const auto bytes = std::clamp<std::int64_t>(card.row.download->bytes, 0, cap);
        sum = bytes > cap - sum ? cap : sum + bytes;
    }
    return sum > roundingThreshold ? (sum + million / 2) / million * million : sum;
}

std::string busyLine(std::span<const CardInput* const> busy, std::size_t batchCount) {
    const auto notQueued = std::ranges::find_if(busy, [](const CardInput* card) {
        return !std::holds_alternative<JobState::Queued>(card->job->value);
    });
    const CardInput& current = notQueued != busy.end() ? **notQueued : *busy.front();

    const auto batch = static_cast<std::int64_t>(batchCount);
    const auto busyCount = static_cast<std::int64_t>(busy.size());
    const auto total = std::max(batch, busyCount);
    // Single installs started beside a smaller batch would put the position below 1.
    const auto position = batch > 0 ? std::max<std::int64_t>(batch - busyCount + 1, 1) : 1;

    const auto& job = current.job->value;
    const auto verb =
        std::holds_alternative<JobState::Downloading>(job)  ? Copy::Porvalis::barVerbDownloading()
        : std::holds_alternative<JobState::Verifying>(job)  ? Copy::Porvalis::barVerbChecking()
        : std::holds_alternative<JobState::Installing>(job) ? Copy::Porvalis::barVerbInstalling()
                                                            : Copy::Porvalis::barVerbWaiting();
    return Copy::Porvalis::barInstallingOf(std::min(position, total), total, current.row.name, verb);
}

std::optional<BarButton> chooseButton(std::span<const CardInput> cards, std::size_t retryCount,
                                      const std::optional<Recent>& recent, bool checkFailed) {
    if (retryCount > 0) return BarButton::tryAgain(static_cast<std::int64_t>(retryCount));
    if (const auto* opened = recent ? std::get_if<Recent::MenuBarInstalled>(&recent->value) : nullptr) {
        const bool installed = std::ranges::any_of(
            cards, [&](const CardInput& card) { return card.row.id == opened->id && card.installed; });
        if (installed) return BarButton::open(opened->id, opened->name);
    }
    if (const auto count = updateCount(cards); count > 0) return BarButton::updateAll(count);
    if (checkFailed) return BarButton::checkAgain();
    if (const auto count = std::ranges::count_if(cards, &CardInput::canInstall); count > 0)
        return BarButton::installAll(count);
    return std::nullopt;
}

// How many of the apps a finished batch did not finish still show a failure on their cards: one the
// rescan after it found installed after all no longer says why it did not finish.
std::int64_t stillFailing(const Recent::Finished& finished, std::span<const CardInput> cards) {
    return std::ranges::count_if(cards, [&](const CardInput& card) {
        return card.failure && std::ranges::find(finished.failed, card.row.id) != finished.failed.end();
    });
}

std::string recentLine(const Recent& recent, std::span<const CardInput> cards) {
    return std::visit(
        Overloaded{
            [&](const Recent::Finished& c) {
                return Copy::Porvalis::barDone(c.installed, stillFailing(c, cards), c.offline);
            },
            [](const Recent::MenuBarInstalled& c) { return Copy::Porvalis::barMenuBarInstalled(c.name); },
            [](const Recent::OtherCopyTrashed& c) { return Copy::Porvalis::otherCopyTrashed(c.name); },
            [](const Recent::Removed& c) { return Copy::Porvalis::barRemoved(c.name); },
            [](const Recent::MenuBar& c) { return Copy::Porvalis::barMenuBar(c.name); },
        },
        recent.value);
}

// A batch that installed nothing and left no card showing a failure (every job cancelled, or every
// failed app found installed after all) has nothing to sum up, so the bar reads as if no batch had
// run.
std::optional<Recent> summarised(const std::optional<Recent>& recent, std::span<const CardInput> cards) {
    const auto* finished = recent ? std::get_if<Recent::Finished>(&recent->value) : nullptr;
    if (finished && finished->installed == 0 && stillFailing(*finished, cards) == 0) return std::nullopt;
    return recent;
}

}  // namespace

Bar bar(std::span<const CardInput> cards, std::span<const std::string> batch,
        const std::optional<Recent>& lastAction, bool installsToHome, bool hideButton, bool checkFailed,
        bool checkSlow) {
    const auto recent = summarised(lastAction, cards);
    std::vector<const CardInput*> busy;
    std::vector<const CardInput*> updating;
    for (const auto& card : cards) {
        if (card.job && card.job->isBusy()) busy.push_back(&card);
        if (card.isUpdating() && !card.openOnly) updating.push_back(&card);
    }
    // A running batch says nothing else, and its stop button survives hideButton.
    if (!busy.empty()) return {busyLine(busy, batch.size()), BarButton::stopAll()};

    const auto retry = retryable(cards);
    auto button = chooseButton(cards, retry.size(), recent, checkFailed);

    std::string line;
    if (!updating.empty()) {
        line = Copy::Porvalis::barUpdatingOf(updating.front()->row.name, 1,
                                             static_cast<std::int64_t>(updating.size()));
    } else if (recent && std::holds_alternative<Recent::Finished>(recent->value)) {
        line = recentLine(*recent, cards);
    } else if (!retry.empty() && !hideButton) {
        const bool offline = std::ranges::all_of(retry, [](const CardInput& card) {
            return *card.failure == Failure::install(InstallFailure::offline());
        });
        line = Copy::Porvalis::barDone(0, static_cast<std::int64_t>(retry.size()), offline);
    } else if (recent) {
        line = recentLine(*recent, cards);
    } else if (checkFailed) {
        line = checkSlow ? Copy::Porvalis::barCheckSlow() : Copy::Porvalis::barCheckFailed();
    } else if (!button && !cards.empty() &&
               std::ranges::all_of(cards, [](const CardInput& card) { return card.installed.has_value(); })) {
        line = Copy::Porvalis::barAllCurrent();
    } else {
        line = installsToHome ? Copy::Porvalis::barHome() : Copy::Porvalis::barApplications();
        if (button && std::holds_alternative<BarButton::InstallAll>(button->value) && !hideButton)
            line +=
                " " + Copy::Porvalis::barInstallAllSize(kestrin::Formatting::bytes(installAllBytes(cards)));
    }

    if (hideButton) button.reset();
    return {std::move(line), std::move(button)};
}

}  // namespace porvalis::GridLogic

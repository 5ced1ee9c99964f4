#include "PorvalisCore/Cards/CardLogic.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {

namespace {

using Control = CardView::Control;

// Fractions are finite and within 0 to 1, so the scaled values convert safely.
std::int64_t percent(double fraction) {
    return static_cast<std::int64_t>(std::floor(fraction * 100));
}

// Spoken progress moves in steps of ten so that a screen reader is not flooded with updates.
std::string spokenPercent(double fraction) {
    return Copy::Porvalis::axPercent(static_cast<std::int64_t>(std::floor(fraction * 10)) * 10);
}

// What the first matching rule decides; the rest is derived from it for every rule.
struct Decision {
    std::string stateLine;
    Control control = Control::none();
    std::string controlLabel;
    std::optional<std::string> detailLine;
    std::optional<std::string> progressValue;
    bool warning = false;
    bool menuCandidate = false;
    // The second text a screen reader reads: the failure's detail, else the row's line.
    std::optional<std::string> spokenDetail;
};

Decision ringWithoutFraction(std::string state) {
    Decision d;
    d.stateLine = std::move(state);
    d.control = Control::ring(std::nullopt, false);
    d.controlLabel = d.stateLine;
    return d;
}

Decision decide(const CardInput& input, std::string_view supportEmail) {
    const std::string& name = input.row.name;
    const auto& installed = input.installed;

    if (input.openOnly && installed) {
        Decision d;
        d.stateLine = Copy::Porvalis::cardInstalledVersion(installed->version);
        d.control = installed->running ? Control::open() : Control::none();
        d.controlLabel = Copy::Porvalis::axOpen(name);
        return d;
    }
    if (input.removing) return ringWithoutFraction(Copy::Porvalis::cardMoving());

    if (input.job) {
        const auto& job = input.job->value;
        if (const auto* downloading = std::get_if<JobState::Downloading>(&job)) {
            const double f = downloading->fraction;
            Decision d;
            d.stateLine = Copy::Porvalis::cardDownloading(percent(f));
            d.control = Control::ring(f, true);
            d.controlLabel = Copy::Porvalis::axStop(name);
            d.progressValue = spokenPercent(f);
            return d;
        }
        if (std::holds_alternative<JobState::Queued>(job)) {
            Decision d;
            d.stateLine = Copy::Porvalis::cardWaiting();
            d.control = Control::ring(0.0, true);
            d.controlLabel = Copy::Porvalis::axStop(name);
            d.progressValue = Copy::Porvalis::axPercent(0);
            return d;
        }
        if (std::holds_alternative<JobState::Verifying>(job))
            return ringWithoutFraction(Copy::Porvalis::cardChecking());
        if (std::holds_alternative<JobState::Installing>(job))
            return ringWithoutFraction(Copy::Porvalis::cardInstalling());
        // A job's end state is not shown: the installed copy, the failure or the row tells the rest.
    }
    // Installed, the copy not found yet: the card reads as installed rather than offering the install
    // again until the rescan that finds it, with nothing to press, as there is no copy to open yet.
    if (input.awaitsCopy()) {
        Decision d;
        d.stateLine = Copy::Porvalis::cardVersion(input.row.version);
        return d;
    }

    if (installed && input.update) {
        if (const auto* downloading = std::get_if<UpdateStatus::Downloading>(&input.update->value)) {
            const double f = downloading->fraction;
            Decision d;
            d.stateLine = Copy::Porvalis::cardUpdating(percent(f));
            d.control = Control::ring(f, false);
            d.controlLabel = d.stateLine;
            d.progressValue = spokenPercent(f);
            return d;
        }
        if (std::holds_alternative<UpdateStatus::Installing>(input.update->value))
            return ringWithoutFraction(Copy::Porvalis::cardInstalling());
    }

    // A copy whose folder does not answer can be neither opened nor read: the card says so, naming
    // the place that did not answer, from the rescan that met it on.
    if (installed && !installed->answers) {
        const auto folder = installed->silentAt.empty() ? installed->url.parent_path() : installed->silentAt;
        Decision d;
        d.stateLine = Copy::Porvalis::cardUnanswered(folder);
        d.detailLine = Copy::Porvalis::cardUnansweredDetail(name, folder);
        d.spokenDetail = d.detailLine;
        d.warning = true;
        return d;
    }

    if (input.failure) {
        auto texts = input.failure->texts(input, supportEmail);
        Decision d;
        d.stateLine = std::move(texts.title);
        d.detailLine = texts.detail;
        d.spokenDetail = std::move(texts.detail);
        d.warning = true;
        d.control = texts.retry ? Control::tryAgain() : installed ? Control::open() : Control::none();
        d.controlLabel = texts.retry ? Copy::Porvalis::axTryAgain(name) : Copy::Porvalis::axOpen(name);
        d.menuCandidate = installed.has_value();
        return d;
    }

    if (installed) {
        Decision d;
        d.menuCandidate = true;
        if (input.update) {
            // Only an available update is left here: one in progress was shown above.
            const auto& newVersion = std::get<UpdateStatus::Available>(input.update->value).version;
            d.stateLine = Copy::Porvalis::cardUpdateReady(installed->version, newVersion);
            d.control = Control::update();
            d.controlLabel = Copy::Porvalis::axUpdate(name, newVersion);
            return d;
        }
        d.stateLine = installed->running ? Copy::Porvalis::cardRunning(installed->version, input.row.menuBar)
                                         : Copy::Porvalis::cardVersion(installed->version);
        if (input.job == JobState::leftAlone()) d.detailLine = Copy::Porvalis::failLeftAloneDetail();
        d.control = Control::open();
        d.controlLabel = Copy::Porvalis::axOpen(name);
        return d;
    }

    Decision d;
    if (!input.row.download) {
        d.stateLine = Copy::Porvalis::cardComingSoon();
    } else if (input.refused && !input.refused->answers) {
        // Neither installed nor offered for install: the name the install would take may be that copy's.
        const auto folder =
            input.refused->silentAt.empty() ? input.refused->url.parent_path() : input.refused->silentAt;
        d.stateLine = Copy::Porvalis::cardUnanswered(folder);
        d.detailLine = Copy::Porvalis::cardUnansweredDetail(name, folder);
        d.spokenDetail = d.detailLine;
        d.warning = true;
    } else if (!input.silentRoot.empty() && !input.needsNewerMacOS()) {
        d.stateLine = Copy::Porvalis::cardUnanswered(input.silentRoot);
        d.detailLine = Copy::Porvalis::failRootNotAnsweringDetail(input.silentRoot);
        d.spokenDetail = d.detailLine;
        d.warning = true;
    } else if (input.needsNewerMacOS()) {
        const auto major = input.row.minimumMajor();
        const auto thisMac = std::to_string(input.os.major) + "." + std::to_string(input.os.minor);
        d.stateLine = Copy::Porvalis::cardNeedsMacOS(major);
        d.detailLine = Copy::Porvalis::failTooOldDetail(name, major, thisMac);
    } else {
        d.stateLine = Copy::Porvalis::cardNotInstalled();
        // A refused copy holding the name in the install root leaves the install nothing but to fail:
        // the card offers that copy's move to the Trash (its menu) instead.
        if (input.canInstall()) {
            d.control = Control::install();
            d.controlLabel = Copy::Porvalis::axInstall(name);
        }
    }
    // Said until the copy is replaced, whatever its modes say meanwhile.
    if (input.refused && input.refused->answers) {
        using Why = CardInput::Refused::Why;
        d.detailLine = input.refused->why == Why::changed
                           ? Copy::Porvalis::cardChangedCopyDetail(input.refused->place)
                       : input.refused->why == Why::heldForWriting
                           ? Copy::Porvalis::cardHeldCopyDetail(input.refused->place)
                       : input.refused->why == Why::unreadable
                           ? Copy::Porvalis::cardUnreadableCopyDetail(input.refused->place)
                           : Copy::Porvalis::cardRefusedCopyDetail(
                                 input.refused->place, input.refused->why == Why::othersCouldChange);
        d.spokenDetail = d.detailLine;
        d.warning = true;
    }
    return d;
}

}  // namespace

CardView CardLogic::view(const CardInput& input, std::string_view supportEmail) {
    auto d = decide(input, supportEmail);

    const std::string& second = d.spokenDetail ? *d.spokenDetail : input.row.line;
    std::string spoken = d.stateLine;
    if (!second.empty()) spoken = spoken.empty() ? second : spoken + ". " + second;

    CardView view;
    view.stateLine = std::move(d.stateLine);
    view.control = std::move(d.control);
    view.warning = d.warning;
    view.showsMenu = (input.installed && d.menuCandidate) || input.offeredRefusal();
    view.detailLine = std::move(d.detailLine);
    view.controlLabel = std::move(d.controlLabel);
    view.progressValue = std::move(d.progressValue);
    view.accessibilityValue = std::move(spoken);
    return view;
}

}  // namespace porvalis

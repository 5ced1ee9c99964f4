#include <QPointer>
#include <algorithm>
#include <charconv>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "Platform/Desktop/LauncherEntries.h"
#include "Platform/Process/SystemVersion.h"
#include "Platform/Workspace/PlaceReader.h"
#include "Platform/Workspace/ReadKind.h"
#include "Platform/Workspace/Workspace.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "PorvalisCore/Installed/InstallRoot.h"
#include "PorvalisCore/Installed/OtherCopies.h"
#include "PorvalisCore/Releases/WhatsNew.h"
#include "PorvalisCore/Text/HubCopy.h"

namespace porvalis {
namespace {

namespace fs = std::filesystem;

// The two Applications folders; the home one only while there is a home folder.
std::vector<fs::path> applicationFolders() {
    std::vector<fs::path> roots{InstallRoot::system()};
    try {
        roots.push_back(InstallRoot::user());
    } catch (const std::system_error&) {
    }
    return roots;
}

// A path as a standardised file URL gives it: normalised, without a trailing separator.
fs::path standardised(const fs::path& path) {
    auto normal = path.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path()) normal = normal.parent_path();
    return normal;
}

std::int64_t buildNumber(const std::string& text) {
    std::int64_t number = 0;
    const auto end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, number);
    return error == std::errc{} && rest == end ? number : 0;
}

// The place that keeps a copy from answering, as the place layer names it: one its url lies in, else
// where the name it was met by led; empty when neither is marked now.
fs::path silentPlace(const fs::path& url, const fs::path& foundAt) {
    const auto& reader = platform::PlaceReader::live();
    if (auto place = reader.silentAt(url)) return std::move(*place);
    if (auto place = foundAt.empty() ? std::nullopt : reader.silentAt(foundAt)) return std::move(*place);
    return {};
}

}  // namespace

void PorvalisModel::rescan(std::function<void()> done) {
    auto& pending = rescanPending_ ? *rescanPending_ : rescanPending_.emplace();
    if (done) pending.push_back(std::move(done));
    if (!rescanning_) startRescan();
}

void PorvalisModel::startRescan() {
    auto done = std::move(*rescanPending_);
    rescanPending_.reset();
    rescanning_ = true;
    std::vector<std::string> ids;
    std::map<std::string, std::string> bundleNames;
    for (const auto& row : catalog_.apps) {
        ids.push_back(row.id);
        bundleNames.emplace(row.name + ".app", row.id);
    }
    runtime_.background([setup = setup_, ids = std::move(ids), bundleNames = std::move(bundleNames),
                         applications = system_.applications, runningNow = system_.runningNow, seals = seals_,
                         known = copies_, refused = refusedCopies_, lastRefused = refused_,
                         scheduler = runtime_.scheduler, self = QPointer<PorvalisModel>(this),
                         done = std::move(done), log = log_]() mutable {
        auto found = scan(setup, ids, applications, runningNow, std::move(seals), std::move(known),
                          std::move(refused), std::move(lastRefused), bundleNames);
        keepLauncherEntries(setup, ids, found, log);
        scheduler->post([self, found = std::move(found), done = std::move(done)]() mutable {
            if (self) self->rescanEnded(std::move(found), std::move(done));
        });
    });
}

PorvalisModel::Scan PorvalisModel::scan(const Setup& setup, const std::vector<std::string>& ids,
                                        const decltype(SystemCalls::applications)& applications,
                                        const decltype(SystemCalls::runningNow)& runningNow,
                                        std::shared_ptr<SealedCopies> seals, InstalledScan::Copies known,
                                        std::shared_ptr<RefusedCopies> refused,
                                        std::map<std::string, std::vector<CardInput::Refused>> lastRefused,
                                        const std::map<std::string, std::string>& bundleNames) {
    // A rescan starts with no open-only apps.
    const std::set<std::string> openOnly;
    // The system's look-up, its places listed once for all the apps.
    const auto lookup = OpenOnly::lookup(setup.onlyRoot, openOnly, applicationFolders(), applications());
    // The processes too, listed once for all the copies.
    // The copies whose files a process holds for writing, as the scan finds them: their cards say so.
    std::set<fs::path> held;
    auto installed =
        setup.scan(lookup, runningNow(), seals, [&](const fs::path& bundle) { held.insert(bundle); });
    Scan found;
    installed.unreadable = [&](const fs::path& bundle) {
        // Which app it is: the one the last scan found there, else the one whose name it bears.
        std::optional<std::string> id;
        for (const auto& [knownId, copies] : installed.known) {
            if (std::ranges::any_of(copies, [&](const InstalledCopy& copy) { return copy.url == bundle; }))
                id = knownId;
        }
        if (const auto named = bundleNames.find(bundle.filename().string());
            !id && named != bundleNames.end())
            id = named->second;
        if (id)
            found.refused[*id].push_back(
                {bundle, kestrin::Copy::Porvalis::place(bundle), CardInput::Refused::Why::unreadable});
    };
    installed.known = std::move(known);
    installed.refuses = [&](const std::string& id, const platform::PlaceReader::Judgement& judgement) {
        return PorvalisModel::refuses(*refused, found, id, judgement);
    };
    installed.sealBroken = [&](const std::string& id, const fs::path& bundle) {
        using Why = CardInput::Refused::Why;
        found.refused[id].push_back({bundle, kestrin::Copy::Porvalis::place(bundle),
                                     held.contains(bundle) ? Why::heldForWriting : Why::changed});
    };
    found.copies = installed.scan(ids);
    if (!installed.reader.answers(setup.root)) {
        found.silentRoot = setup.root;
    } else if (const auto standing = installed.reader.stand(setup.root)) {
        // The refused copies are known by their resolved paths, so the root is too.
        for (auto& [id, copies] : found.refused) {
            for (auto& copy : copies) copy.inInstallRoot = copy.url.parent_path() == standing->resolved;
        }
    }
    try {
        for (const auto& folder : platform::Workspace::applicationPlaces().folders) {
            if (!installed.reader.answers(folder)) found.silentFolders.push_back(folder);
        }
    } catch (const std::system_error&) {
        // No home folder: the look-up has no folders of its own.
    }
    // A refused copy whose place does not answer now stays refused, as a copy stays found: its card
    // says so rather than offering the install anew.
    for (auto& [id, copies] : lastRefused) {
        if (found.refused.contains(id)) continue;
        for (auto& copy : copies) {
            if (installed.reader.answers(copy.url)) continue;
            copy.answers = false;
            copy.silentAt = installed.reader.silentAt(copy.url).value_or(fs::path());
            found.refused[id].push_back(std::move(copy));
        }
    }
    seals->keepOnly(InstalledScan::sealed(found.copies));
    for (const auto& id : ids) {
        const auto copies = found.copies.find(id);
        if (copies == found.copies.end()) continue;
        for (auto& copy :
             OtherCopies::find(copies->second, managedCopy(found.copies, openOnly, setup.root, id),
                               &OtherCopies::isEligible, OtherCopies::ourTeam()))
            found.otherCopies.emplace_back(id, std::move(copy));
    }
    return found;
}

void PorvalisModel::keepLauncherEntries(const Setup& setup, const std::vector<std::string>& ids,
                                        const Scan& found, const platform::Logger& log) {
    // Each upkeep reads the entry and the bundle it names, which may lie in a mount that hangs: a read
    // of that place, shared by the rescans that meet it while it still hangs.
    const auto& reader = platform::PlaceReader::live();
    const auto bounded = [&](std::string_view kind, const std::function<fs::path()>& place,
                             const std::string& failed, std::function<void()> work) {
        try {
            const auto read = place();
            const auto ended = reader.read<bool>(kind, read, [work = std::move(work)] {
                work();
                return true;
            });
            if (!ended) log.error("{}: {} does not answer", failed, read.string());
        } catch (const std::system_error& error) {
            log.error("{}: {}", failed, error.what());
        }
    };
    // An app whose managed copy did not answer keeps its entry as it is: nothing can be read of it.
    std::set<std::string> silent;
    for (const auto& id : ids) {
        const auto copy = managedCopy(found.copies, {}, setup.root, id);
        if (copy && !copy->answers) {
            silent.insert(id);
            continue;
        }
        // An entry starts the copy later, outside the hub, through the hub's `launch` program, which
        // runs the check before a start first: only a copy in a place no other user can change, nor
        // make again, may be named there.
        if (copy && copy->trust == InstalledCopy::Trust::lasting) {
            bounded(
                platform::ReadKind::launcherEntry(id), [&] { return copy->url; },
                id + " launcher entry not kept",
                [url = copy->url, launcher = setup.helpers / "launch"] {
                    platform::LauncherEntries::keep(url, launcher);
                });
        } else {
            bounded(platform::ReadKind::launcherEntry(id), &platform::LauncherEntries::folder,
                    id + " launcher entry not removed", [id] { platform::LauncherEntries::remove(id); });
        }
    }
    // The sweep reads the entries, then the bundles they name, each a read of its own place: a bundle
    // in a mount that hangs silences that bundle alone, never the entries folder, and its entry stays.
    std::optional<std::set<fs::path>> named;
    try {
        const auto folder = platform::LauncherEntries::folder();
        named = reader.read<std::set<fs::path>>(
            platform::ReadKind::launcherEntryApps, folder,
            [folder, silent] { return platform::LauncherEntries::namedApps(folder, silent); });
        if (!named) log.error("launcher entries not swept: {} does not answer", folder.string());
    } catch (const std::system_error& error) {
        log.error("launcher entries not swept: {}", error.what());
    }
    if (!named) return;
    const std::vector<fs::path> apps(named->begin(), named->end());
    platform::PlaceReader::Unanswered unanswered;
    auto bundles = reader.open(apps, &unanswered);
    platform::LauncherEntries::Opened opened;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        if (!unanswered.contains(apps[i])) opened.emplace(apps[i], std::move(bundles[i]));
    }
    bounded(platform::ReadKind::launcherEntries, &platform::LauncherEntries::folder,
            "launcher entries not swept", [opened = std::move(opened), silent = std::move(silent)] {
                platform::LauncherEntries::sweep(opened, platform::LauncherEntries::folder(), silent);
            });
}

void PorvalisModel::rescanEnded(Scan found, std::vector<std::function<void()>> done) {
    // The updates the cards offered before this scan: the badge follows when that changes.
    const auto offered = GridLogic::updateCount(cards());
    rescanning_ = false;
    openOnly_.clear();
    updates_->setRefused(openOnly_);
    publish(copies_, std::move(found.copies), &PorvalisModel::copiesChanged);
    silentRoot_ = std::move(found.silentRoot);
    for (const auto& folder : found.silentFolders) {
        if (std::ranges::find(silentFolders_, folder) == silentFolders_.end())
            log_.error("{} does not answer: the copies in it are not seen", folder.string());
    }
    publish(silentFolders_, std::move(found.silentFolders), &PorvalisModel::silentFoldersChanged);
    refused_ = std::move(found.refused);

    std::vector<std::string> ids;
    for (const auto& row : catalog_.apps) ids.push_back(row.id);
    // An install's failure goes once a copy counts, so that it does not come back, stale, when that
    // copy stops counting.
    std::erase_if(jobs_, [&](const auto& job) {
        return std::holds_alternative<JobState::Failed>(job.second.value) && installedCopy(job.first);
    });
    for (const auto& id : ids) {
        const auto failure = failures_.find(id);
        if (failure == failures_.end()) continue;
        const auto installed = installedCopy(id);
        const auto from = failedFrom_.find(id);
        // A removal failure ends with the copy, a refused one too; an update failure with the build it
        // failed from.
        const bool gone = std::holds_alternative<Failure::Remove>(failure->second.value) && !installed &&
                          !refused_.contains(id);
        const bool moved = std::holds_alternative<Failure::Update>(failure->second.value) &&
                           from != failedFrom_.end() && (!installed || installed->build != from->second);
        if (gone || moved) failures_.erase(failure);
    }
    // An update found for an app no copy of which counts any longer (it stopped counting, or went
    // to the Trash) is offered for nothing: the counts, the badge and the Updates list drop it
    // together. One this program is applying ends by its own report. One whose copy stopped
    // answering stays, offered by nothing until the copy answers.
    std::erase_if(updateState_, [&](const auto& update) {
        return !updating_.contains(update.first) && !installedCopy(update.first);
    });

    std::map<std::string, std::string> installedBuilds;
    for (const auto& id : ids) {
        if (const auto installed = installedCopy(id)) installedBuilds.insert_or_assign(id, installed->build);
    }
    builds_->replace(std::move(installedBuilds));

    publish(otherCopies_, std::move(found.otherCopies), &PorvalisModel::otherCopiesChanged);
    rebuildCards();
    if (GridLogic::updateCount(cards()) != offered) showBadge();
    withdrawPassedNotifications();
    endStaleMenuBarHint();
    // "Installed, open it" speaks of a copy that counts.
    const auto* installedHint =
        recent_ ? std::get_if<GridLogic::Recent::MenuBarInstalled>(&recent_->value) : nullptr;
    if (installedHint && !installedCopy(installedHint->id)) clearRecent();
    cardTable_.setScanned();
    publish(scanned_, true, &PorvalisModel::scannedChanged);
    writeAutoUpdatePreferences();
    if (rescanPending_) startRescan();
    for (const auto& each : done) each();
}

void PorvalisModel::rebuildCardsSoon() {
    if (cardsStale_) return;
    cardsStale_ = true;
    runtime_.scheduler->post([self = QPointer<PorvalisModel>(this)] {
        if (self) self->settleCards();
    });
}

void PorvalisModel::settleCards() const {
    // Rebuilding changes no state of its own: the cards follow from the bookkeeping.
    if (cardsStale_) const_cast<PorvalisModel*>(this)->rebuildCards();
}

void PorvalisModel::rebuildCards() {
    cardsStale_ = false;
    std::vector<CardInput> cards;
    if (feedNewer_) cards.push_back(hubCard(catalog_.hub, *feedNewer_, platform::Bundle::main()));
    for (const auto& row : catalog_.apps) {
        auto installed = installedCopy(row.id);
        // A copy whose place stopped answering since the scan (an update's probe met it) is shown as
        // the next scan would find it: nothing that needs its files is offered, nor counted.
        if (installed && !platform::PlaceReader::live().answers(installed->url)) installed->answers = false;
        if (installed && !installed->answers)
            installed->silentAt = silentPlace(installed->url, installed->foundAt);
        const auto job = jobs_.find(row.id);
        const auto update = updateState_.find(row.id);
        std::optional<Failure> failure;
        if (const auto found = failures_.find(row.id); found != failures_.end()) {
            failure = found->second;
        } else if (const auto* failed =
                       job != jobs_.end() ? std::get_if<JobState::Failed>(&job->second.value) : nullptr;
                   failed && !installed) {
            // The Installer's failure shows until a copy is there.
            failure = Failure::install(failed->failure);
        }
        CardInput card(
            row, std::move(installed),
            job != jobs_.end() ? std::optional<JobState>(job->second) : std::nullopt,
            update != updateState_.end() ? std::optional<UpdateStatus>(update->second) : std::nullopt,
            removing_.contains(row.id), std::move(failure), platform::SystemVersion::running());
        card.openOnly = openOnly_.contains(row.id);
        card.silentRoot = silentRoot_;
        if (const auto refused = refused_.find(row.id); refused != refused_.end() && !card.installed)
            card.refused = refused->second.front();
        cards.push_back(std::move(card));
    }
    if (cards == cards_) return;
    cardTable_.refresh(cards);
    publish(cards_, std::move(cards), &PorvalisModel::cardsChanged);
}

CardInput PorvalisModel::hubCard(const std::optional<PorvalisCatalog::Hub>& hub, const std::string& newer,
                                 const platform::Bundle& running) {
    const auto runningBuild = running.infoString("CFBundleVersion");
    PorvalisCatalog::Row row{
        .id = hubId,
        .name = "Porvalis",
        .line = WhatsNew::hubHeadline(hub, newer).value_or(kestrin::Copy::Porvalis::hubLine()),
        .accent = "pearl",
        .url = *platform::Url::parse(std::string("https://") + build::siteDomain + "/porvalis"),
        .menuBar = false,
        .version = newer,
        .build = buildNumber(runningBuild.value_or("")),
        .minimumOS = "26.0",
        .download = std::nullopt,
        .points = {},
        .screenshots = {},
        .icon = std::nullopt,
        .feed = std::nullopt,
        .releases = {},
        .olderReleases = false,
        .shotsBuild = std::nullopt,
    };
    InstalledCopy copy{running.path(), running.infoString("CFBundleShortVersionString").value_or("?"),
                       runningBuild.value_or("0"), true};
    CardInput card(std::move(row), std::move(copy), std::nullopt, UpdateStatus::available(newer), false,
                   std::nullopt, platform::SystemVersion::running());
    card.isHub = true;
    return card;
}

std::optional<CardInput> PorvalisModel::card(const std::string& id) const {
    const auto& table = cardTable();
    const auto row = table.rowOf(id);
    if (row < 0) return std::nullopt;
    return table.card(row);
}

std::optional<CardView> PorvalisModel::cardView(const std::string& id) const {
    const auto& table = cardTable();
    const auto row = table.rowOf(id);
    if (row < 0) return std::nullopt;
    return table.view(row);
}

void PorvalisModel::derive() {
    settleCards();
    bool installsToHome = false;
    try {
        installsToHome = standardised(setup_.root) == standardised(InstallRoot::user());
    } catch (const std::system_error&) {
    }
    const bool quiet = detail_.has_value() || std::ranges::none_of(cards_, [&](const CardInput& card) {
                           return GridLogic::shows(card, filter_);
                       });
    auto bar = GridLogic::bar(cards_, batch_, recent_, installsToHome, quiet || !scanned_,
                              updatesFailed_ && !checkingUpdates_, updatesSlow_);
    auto line = isBusy()   ? bar.line
                : scanned_ ? GridLogic::menuBarLine(cards_, checkingUpdates_, updatesFailed_, updatesSlow_)
                           : std::string();
    // Both are stored before either is announced, so a listener that changes the model meets
    // them consistent and its own derivation stands.
    const bool barMoved = bar != bar_;
    const bool lineMoved = line != statusLine_;
    bar_ = std::move(bar);
    statusLine_ = std::move(line);
    if (barMoved) emit barChanged();
    if (lineMoved) emit statusLineChanged();
}

int PorvalisModel::busyUpdateCount() const {
    int count = 0;
    for (const auto& [id, status] : updateState_) count += status.inProgress() ? 1 : 0;
    return count;
}

int PorvalisModel::unfinishedCount() const {
    int count = busyUpdateCount();
    for (const auto& [id, state] : jobs_) count += state.isBusy() ? 1 : 0;
    return count;
}

bool PorvalisModel::isBusy() const {
    return unfinishedCount() > 0;
}

std::optional<std::string> PorvalisModel::badgeText() const {
    if (isBusy()) return std::to_string(unfinishedCount());
    const auto updates = GridLogic::updateCount(cards());
    if (updates < 1) return std::nullopt;
    return std::to_string(updates);
}

}  // namespace porvalis

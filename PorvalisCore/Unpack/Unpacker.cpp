#include "PorvalisCore/Unpack/Unpacker.h"

#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <system_error>

#include "KestrinKit/Variants/Overloaded.h"
#include "Platform/Bundle/PropertyList.h"
#include "Platform/Files/OthersCanChange.h"
#include "Platform/Files/Volume.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Process/Process.h"
#include "Platform/Text/Characters.h"
#include "Platform/Text/Uuid.h"
#include "Platform/Tools/common/ExitStatus.h"
#include "PorvalisCore/Unpack/CancellationError.h"

namespace porvalis {
namespace fs = std::filesystem;

namespace {

constexpr int messageCharacters = 200;

// The first `count` user-perceived characters of `bytes` read as UTF-8, invalid sequences replaced.
std::string leadingCharacters(const std::string& bytes, int count) {
    std::string valid;
    icu::UnicodeString::fromUTF8(bytes).toUTF8String(valid);
    return std::string(platform::Characters::prefix(valid, count));
}

std::optional<std::string> firstMountPoint(const std::string& reply) {
    const auto list = platform::PropertyList::parse(reply);
    const auto* entities = list ? list->find("system-entities") : nullptr;
    if (!entities || !entities->array()) return std::nullopt;
    for (const auto& entity : *entities->array()) {
        const auto* point = entity.find("mount-point");
        if (point && point->string()) return *point->string();
    }
    return std::nullopt;
}

// Makes a folder the tools write into. Like a write of the tools, a refusal of the system is told
// as no room or as a failed write, never as a fault of the archive.
void makeWorkFolder(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (!error) return;
    auto message = "cannot make " + folder.string() + ": " + error.message();
    if (platform::Volume::isOutOfSpace(error)) throw Unpacker::Failure::outOfSpace(std::move(message));
    throw Unpacker::Failure::writeFailed(std::move(message));
}

// ditto's arguments: `leading`, the expansion limit, -digests when asked, then the two paths.
std::vector<std::string> dittoArguments(std::vector<std::string> leading, const std::string& limit,
                                        bool digests, const fs::path& from, const fs::path& to) {
    leading.insert(leading.end(), {"-limit", limit});
    if (digests) leading.push_back("-digests");
    leading.insert(leading.end(), {from.string(), to.string()});
    return leading;
}

// The digests that ditto printed for the files of `app`, written into its folder; none when it printed
// none of this form.
std::shared_ptr<const platform::WrittenDigests> writtenInto(const fs::path& app, const std::string& printed) {
    const auto all = platform::WrittenDigests::parse(printed);
    if (!all) return nullptr;
    return std::make_shared<const platform::WrittenDigests>(all->below(app.filename().string()));
}

// Only an empty folder goes: should a volume still be attached below it, a recursive removal
// would reach into that volume.
void removeMountFolder(const fs::path& folder) {
    std::error_code ignored;
    fs::remove(folder, ignored);
}

}  // namespace

Unpacker::Failure::Failure(Value value) : value_(std::move(value)) {
    text_ = std::visit(kestrin::Overloaded{
                           [](const Tool& c) { return "tool(\"" + c.message + "\")"; },
                           [](const UnexpectedContents&) { return std::string("unexpectedContents"); },
                           [](const OutOfSpace& c) { return "outOfSpace(\"" + c.message + "\")"; },
                           [](const WriteFailed& c) { return "writeFailed(\"" + c.message + "\")"; },
                       },
                       value_);
}

std::uint64_t Unpacker::expansionLimit(std::uint64_t archiveBytes) {
    const auto scaled =
        archiveBytes > expansionCap / expansionFactor ? expansionCap : archiveBytes * expansionFactor;
    return std::clamp(scaled, expansionFloor, expansionCap);
}

std::string Unpacker::run(const fs::path& tool, const std::vector<std::string>& arguments,
                          std::stop_token stop) {
    return outputOf(tool, platform::Process(tool, arguments).run(std::move(stop)));
}

std::string Unpacker::outputOf(const fs::path& tool, const platform::Process::Result& result) {
    if (result.succeeded()) return result.output;
    if (result.interruption == platform::Process::Interruption::cancelled) throw CancellationError{};
    const int status = result.exitCode.value_or(result.signal.value_or(-1));
    auto message = tool.filename().string() + " " + std::to_string(status) + ": " +
                   leadingCharacters(result.errorOutput, messageCharacters);
    if (result.exitCode == platform::tools::ExitStatus::noSpace)
        throw Failure::outOfSpace(std::move(message));
    if (result.exitCode == platform::tools::ExitStatus::writeFailed)
        throw Failure::writeFailed(std::move(message));
    throw Failure::tool(std::move(message));
}

fs::path Unpacker::singleApp(const fs::path& folder) {
    std::optional<fs::path> app;
    for (const auto& item : fs::directory_iterator(folder)) {
        if (item.path().extension() != ".app") continue;
        if (app) throw Failure::unexpectedContents();
        app = item.path();
    }
    if (!app) throw Failure::unexpectedContents();
    const auto status = fs::symlink_status(*app);
    if (fs::is_symlink(status) || !fs::is_directory(status)) throw Failure::unexpectedContents();
    return *app;
}

fs::path Unpacker::mountFolder() {
    return platform::temporaryFolder() / ("porvalis-mount-" + platform::uuidString());
}

void Unpacker::detach(const std::string& mountPoint) const {
    try {
        run(tools / "hdiutil", {"detach", mountPoint, "-force", "-quiet"});
    } catch (const std::exception&) {
        // Detaching is clean-up: a volume left behind costs nothing the install needs.
    }
}

Unpacker::Destination Unpacker::destination(const fs::path& work) {
    Destination destination{work / "unpacked"};
    makeWorkFolder(destination.folder);
    // When it is this user's alone, no one else can change what the tools write there until it is
    // moved, so their digests stand for the files; and as nothing there inherits an ACL and the tools
    // give every item a mode without write for group or others, what they wrote need not be walked
    // again (keepFromOthers).
    destination.ours = platform::keepForThisUserAlone(destination.folder);
    return destination;
}

std::vector<std::string> Unpacker::expansionArguments(std::vector<std::string> leading,
                                                      std::uint64_t archiveBytes, const fs::path& archive,
                                                      const Destination& destination) {
    return dittoArguments(std::move(leading), std::to_string(expansionLimit(archiveBytes)), destination.ours,
                          archive, destination.folder);
}

Unpacker::Unpacked Unpacker::expanded(const Destination& destination, const std::string& printed) {
    const auto app = singleApp(destination.folder);
    if (!destination.ours) platform::keepFromOthers(destination.folder);
    return {app, destination.ours ? writtenInto(app, printed) : nullptr};
}

Unpacker::Unpacked Unpacker::unpack(const fs::path& archive, PorvalisCatalog::Download::Kind kind,
                                    const fs::path& work, std::stop_token stop) const {
    const auto prepared = Unpacker::destination(work);
    const auto& destination = prepared.folder;
    const bool ours = prepared.ours;
    const auto ditto = tools / "ditto";
    // A size that cannot be read leaves the floor; the tool then reports the unreadable archive.
    std::error_code sizeError;
    const auto size = fs::file_size(archive, sizeError);
    const auto limit = std::to_string(expansionLimit(sizeError ? 0 : size));

    if (kind == PorvalisCatalog::Download::Kind::zip)
        return expanded(
            prepared,
            run(ditto, expansionArguments({"-x", "-k"}, sizeError ? 0 : size, archive, prepared), stop));

    const auto mount = mountFolder();
    makeWorkFolder(mount);
    std::string reply;
    try {
        reply = run(tools / "hdiutil",
                    {"attach", "-nobrowse", "-readonly", "-noautoopen", "-noverify", "-limit", limit,
                     "-mountrandom", mount.string(), "-plist", archive.string()},
                    stop);
    } catch (const std::exception&) {
        removeMountFolder(mount);
        throw;
    }
    const auto mountPoint = firstMountPoint(reply);
    if (!mountPoint) {
        removeMountFolder(mount);
        throw Failure::tool("hdiutil gave no mount point");
    }

    fs::path copy;
    std::string printed;
    try {
        const auto app = singleApp(*mountPoint);
        copy = destination / app.filename();
        printed = run(ditto, dittoArguments({}, limit, ours, app, copy), stop);
    } catch (const std::exception&) {
        detach(*mountPoint);
        removeMountFolder(mount);
        throw;
    }
    detach(*mountPoint);
    removeMountFolder(mount);
    if (!ours) platform::keepFromOthers(destination);
    return {copy, ours ? writtenInto(copy, printed) : nullptr};
}

}  // namespace porvalis

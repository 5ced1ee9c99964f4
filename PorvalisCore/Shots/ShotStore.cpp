#include "PorvalisCore/Shots/ShotStore.h"

#include <fcntl.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "BuildSettings.h"
#include "KestrinKit/Config/MakerSite.h"
#include "Platform/Crypto/Sha256.h"
#include "Platform/Files/FileDescriptor.h"
#include "Platform/Files/Rename.h"
#include "Platform/Files/XdgFolders.h"
#include "Platform/Text/Uuid.h"
#include "PorvalisCore/Catalog/CatalogLoader.h"

namespace porvalis {
namespace fs = std::filesystem;

namespace {

std::string lowered(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "%XX" becomes its byte; a "%" without two hex digits after it stays as written.
std::string percentDecoded(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// A part names one item inside its folder in every reading: as written and after each round of
// percent-decoding, since whatever later decodes a name must not turn it into a step up or a
// separator. A leading dot also keeps parts clear of the hidden temporary files.
bool isPlainName(std::string_view part) {
    std::string text(part);
    for (;;) {
        if (text.empty() || text.front() == '.' ||
            text.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos)
            return false;
        std::string decoded = percentDecoded(text);
        if (decoded == text) return true;
        text = std::move(decoded);
    }
}

// An optional sign and decimal digits that fit a signed 64-bit number.
bool isWholeNumber(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return false;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

bool matches(const fs::path& file, const std::string& digest) {
    try {
        return platform::Sha256::ofFile(file).hex() == lowered(digest);
    } catch (const std::system_error&) {
        return false;
    }
}

bool writeNew(const fs::path& file, std::string_view bytes) {
    try {
        auto fd = platform::FileDescriptor::open(file, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0644);
        fd.writeAll(bytes);
        fd.close();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

struct Image {
    const platform::Url& url;
    const std::string& digest;
    ShotStore::Place place;
};

// True when the image is in place and checked afterwards.
bool bringIn(const ShotStore& store, const Image& image, std::stop_token stop) {
    const fs::path folder = store.cache / image.place.app / image.place.build;
    const fs::path target = folder / image.place.file;
    if (matches(target, image.digest)) return true;
    if (stop.stop_requested() || !store.allowed()) return false;

    std::string bytes;
    try {
        bytes = store.fetch(image.url, std::move(stop));
    } catch (...) {
        // Whatever ended the download, the file stays as it was and the row stays incomplete.
        return false;
    }

    std::error_code ignored;
    fs::create_directories(folder, ignored);
    fs::path temporary;
    try {
        temporary = folder / ("." + platform::uuidString());
    } catch (const std::system_error&) {
        return false;
    }
    // Checked under a hidden name first, so no reader ever sees an unchecked image as the target.
    if (!writeNew(temporary, bytes) || !matches(temporary, image.digest)) {
        fs::remove(temporary, ignored);
        return false;
    }
    fs::remove(target, ignored);
    if (!platform::renameExclusively(temporary, target).isMoved()) {
        fs::remove(temporary, ignored);
        return false;
    }
    return true;
}

void prune(const fs::path& appFolder, const std::set<std::string>& kept) {
    std::vector<fs::path> stale;
    std::error_code error;
    for (fs::directory_iterator it(appFolder, error), end; !error && it != end; it.increment(error)) {
        if (!kept.contains(it->path().filename().string())) stale.push_back(it->path());
    }
    for (const auto& item : stale) {
        std::error_code ignored;
        fs::remove_all(item, ignored);
    }
}

}  // namespace

std::optional<ShotStore::Place> ShotStore::place(const std::optional<platform::Url>& url) {
    const auto parts = url ? kestrin::MakerSite::screenshotPath(*url) : std::nullopt;
    if (!parts || parts->size() != 3 || !isWholeNumber((*parts)[1])) return std::nullopt;
    for (const auto& part : *parts)
        if (!isPlainName(part)) return std::nullopt;
    return Place{(*parts)[0], (*parts)[1], (*parts)[2]};
}

std::optional<fs::path> ShotStore::cachedFile(const PorvalisCatalog::Shot& shot, bool dark) const {
    const auto& digest = dark ? shot.darkSha256 : shot.lightSha256;
    const auto parts = place(dark ? shot.dark : shot.light);
    if (!parts || !digest) return std::nullopt;
    fs::path file = cache / parts->app / parts->build / parts->file;
    if (!matches(file, *digest)) return std::nullopt;
    return file;
}

void ShotStore::refresh(const std::vector<PorvalisCatalog::Row>& rows, std::stop_token stop) const {
    if (!allowed()) return;
    for (const auto& row : rows) {
        if (row.screenshots.empty()) continue;
        std::set<std::string> kept;
        std::optional<std::string> appFolder;
        bool complete = true;
        for (const auto& shot : row.screenshots) {
            for (const bool dark : {true, false}) {
                const auto& url = dark ? shot.dark : shot.light;
                const auto& digest = dark ? shot.darkSha256 : shot.lightSha256;
                auto parts = place(url);
                if (!url || !digest || !parts) continue;
                appFolder = parts->app;
                kept.insert(parts->build);
                if (!bringIn(*this, {*url, *digest, std::move(*parts)}, stop)) complete = false;
            }
        }
        // A row with an image missing keeps every build folder: the last complete set stays until
        // a later refresh completes the new one.
        if (complete && appFolder && !kept.empty()) prune(cache / *appFolder, kept);
    }
}

ShotStore ShotStore::live(const std::string& bundleID, std::function<bool()> allowed) {
    return {platform::xdgCacheHome() / bundleID / "shots", &CatalogLoader::fetchCatalog, std::move(allowed)};
}

}  // namespace porvalis

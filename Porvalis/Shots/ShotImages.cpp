/*
 * Keeps an in-memory index of cached screenshots that passed their check, and turns catalog rows
 * into picture URLs from it. `reindex` runs `build` on the worker and posts the result back to
 * this object's thread, where index, store and thread id are swapped together under the lock.
 * Readers take a copy or a shared pointer under that lock and work on it after letting go. The map
 * is never changed once published, so a reader's snapshot stays whole while a newer one replaces
 * it.
 */
#include "Porvalis/Shots/ShotImages.h"

#include <QImageReader>
#include <QPointer>
#include <QThreadPool>
#include <QUrl>
#include <system_error>

#include "PorvalisCore/Shots/ShotSet.h"

namespace porvalis::Shots {

namespace fs = std::filesystem;

ShotImages::ShotImages(Worker worker, QObject* parent) : QObject(parent), worker_(std::move(worker)) {
    if (!worker_)
        worker_ = [](std::function<void()> job) { QThreadPool::globalInstance()->start(std::move(job)); };
}

ShotImages::Index ShotImages::build(const std::shared_ptr<const ShotStore>& store,
                                    const std::vector<PorvalisCatalog::Row>& rows) {
    Index index;
    if (!store) return index;
    for (const auto& row : rows) {
        for (const auto& shot : row.screenshots) {
            // Both looks are indexed, so a change of appearance needs no new index.
            for (const bool dark : {true, false}) {
                const auto file = store->cachedFile(shot, dark);
                if (!file) continue;
                std::error_code error;
                // Size and time are what the provider later compares with the file. A file that
                // vanishes between its check and these reads is left out.
                const auto size = fs::file_size(*file, error);
                if (error) continue;
                const auto modified = fs::last_write_time(*file, error);
                if (error) continue;
                // A file that is not a readable image counts as missing, as in the blocking look-up.
                const QSize pixels = QImageReader(QString::fromStdString(file->string())).size();
                if (!pixels.isValid()) continue;
                // The key must be spelled as `images` rebuilds it from cache folder, app, build
                // and file, or the look-up misses. When two shots name the same file, the first
                // entry stays.
                index.emplace(file->string(), Entry{store, shot, dark, *file, size, modified, pixels});
            }
        }
    }
    return index;
}

void ShotImages::reindex(std::shared_ptr<const ShotStore> store, std::vector<PorvalisCatalog::Row> rows,
                         std::function<void()> done) {
    // The job works on its own copies and calls the static `build`, so it reads no member off this
    // object's thread. The QPointer lets a result that arrives after the object's end be dropped.
    worker_([self = QPointer<ShotImages>(this), store = std::move(store), rows = std::move(rows),
             done = std::move(done)] {
        auto built = std::make_shared<const Index>(build(store, rows));
        const auto on = std::this_thread::get_id();
        QMetaObject::invokeMethod(
            self,
            [self, store, built, on, done] {
                if (!self) return;
                {
                    // The lock ends before the signal: a slot or `done` may call `images` or
                    // `entry`, which take this non-recursive mutex again.
                    const std::lock_guard hold(self->lock_);
                    self->index_ = built;
                    self->store_ = store;
                    self->indexedOn_ = on;
                }
                emit self->indexed();
                if (done) done();
            },
            Qt::QueuedConnection);
    });
}

// Returns a copy, which stays usable after a reindex and keeps its store alive for a later check.
std::optional<ShotImages::Entry> ShotImages::entry(const std::string& path) const {
    const std::lock_guard hold(lock_);
    const auto found = index_->find(path);
    if (found == index_->end()) return std::nullopt;
    return found->second;
}

std::thread::id ShotImages::indexedOn() const {
    const std::lock_guard hold(lock_);
    return indexedOn_;
}

QString ShotImages::cachedSource(const fs::path& path, const std::optional<std::string>& fallback) {
    const auto encode = [](const std::string& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(text)));
    };
    // Encoding "/" as %2F keeps the id at three parts for the provider's split; with no fallback
    // the middle part is empty. Both texts go into one `arg` call, since a second call would take
    // the "%2" of an encoded slash for a place marker.
    return QStringLiteral("image://shots/cache/%1/%2")
        .arg(encode(fallback.value_or("")), encode(path.string()));
}

QString ShotImages::shippedSource(const std::string& name) {
    return QStringLiteral("image://shots/shipped/%1")
        .arg(QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(name))));
}

std::vector<Image> ShotImages::images(const PorvalisCatalog::Row& row, bool dark,
                                      const std::function<bool(const std::string&)>& exists) const {
    std::shared_ptr<const Index> index;
    std::shared_ptr<const ShotStore> store;
    {
        const std::lock_guard hold(lock_);
        index = index_;
        store = store_;
    }
    std::vector<Image> out;
    for (const auto& shot : row.screenshots) {
        const auto caption = QString::fromStdString(shot.caption);
        const auto name = ShotSet::name(shot.name, dark, exists);
        const auto fallback = exists(name) ? std::optional(name) : std::nullopt;
        const auto& digest = dark ? shot.darkSha256 : shot.lightSha256;
        const auto place = ShotStore::place(dark ? shot.dark : shot.light);
        if (store && place && digest) {
            // The path is computed without touching the disk, for example
            // <cache>/lumen/7/main-dark.png, and then looked up as the index key.
            const auto path = store->cache / place->app / place->build / place->file;
            const auto found = index->find(path.string());
            // The entry must be for this digest: the catalog may have moved on since the check.
            if (found != index->end() && found->second.dark == dark &&
                (dark ? found->second.shot.darkSha256 : found->second.shot.lightSha256) == digest) {
                out.push_back({cachedSource(path, fallback), caption});
                continue;
            }
        }
        if (fallback) out.push_back({shippedSource(*fallback), caption});
    }
    return out;
}

ShotImages& ShotImages::instance() {
    // The object belongs to the thread that first calls this, and index results are delivered
    // through that thread's event loop.
    static ShotImages* const made = new ShotImages;  // lives as long as the process, like the store
    return *made;
}

}  // namespace porvalis::Shots

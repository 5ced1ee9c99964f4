#pragma once
#include <QObject>
#include <QSize>
#include <QString>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Porvalis/Shots/Shots.h"

namespace porvalis::Shots {

// The verified cached screenshots, checked on a worker so that looking up a row's images never
// reads or hashes a file on the interface thread. Built after each screenshot refresh; until the
// first index arrives only shipped images show.
class ShotImages : public QObject {
    Q_OBJECT

public:
    // One cached file that matched the catalog's digest when it was checked.
    struct Entry {
        std::shared_ptr<const ShotStore> store;
        PorvalisCatalog::Shot shot;
        bool dark = false;
        std::filesystem::path path;
        std::uintmax_t size = 0;
        std::filesystem::file_time_type modified;
        QSize pixels;
    };
    // Keyed by the cached file's path.
    using Index = std::map<std::string, Entry>;
    // Runs a job on some thread other than the interface thread.
    using Worker = std::function<void(std::function<void()>)>;

    // The default worker is Qt's global thread pool. Results arrive on this object's thread.
    explicit ShotImages(Worker worker = {}, QObject* parent = nullptr);

    // Checks the cached files of `rows` on the worker, then, on this object's thread, replaces the
    // index and calls `done`.
    void reindex(std::shared_ptr<const ShotStore> store, std::vector<PorvalisCatalog::Row> rows,
                 std::function<void()> done = {});

    // The index's entry for a cached file; any thread.
    std::optional<Entry> entry(const std::string& path) const;

    // The same choice as Shots::images, reading only the index: sources are "image://shots/…"
    // URLs for the picture provider.
    std::vector<Image> images(const PorvalisCatalog::Row& row, bool dark,
                              const std::function<bool(const std::string&)>& exists = &shipped) const;

    // Provider URLs: a cached file with the shipped image to show should it fail its check again,
    // or a shipped image alone. Names and paths are percent-encoded, "/" included.
    static QString cachedSource(const std::filesystem::path& path,
                                const std::optional<std::string>& fallback);
    static QString shippedSource(const std::string& name);

    // The thread the last index was built on.
    std::thread::id indexedOn() const;

    // The verified files of `rows`, their size, modification time and pixel size. Blocks.
    static Index build(const std::shared_ptr<const ShotStore>& store,
                       const std::vector<PorvalisCatalog::Row>& rows);

    // The process's index, made on first use on the interface thread.
    static ShotImages& instance();

signals:
    void indexed();

private:
    Worker worker_;
    mutable std::mutex lock_;  // guards the two below, held only to read or swap them
    std::shared_ptr<const Index> index_ = std::make_shared<const Index>();
    std::shared_ptr<const ShotStore> store_;
    std::thread::id indexedOn_;
};

}  // namespace porvalis::Shots

/*
 * Serves screenshots to Qt Quick by decoding them on the global thread pool. A request returns its
 * response object at once; the pool job splits the id, picks a cached or shipped file, fills the
 * response, then posts `finished` to the response's thread. A cached path is opened when the index
 * knows it and the file still passes its check; otherwise the job turns to the shipped name
 * carried in the same id.
 */
#include "Porvalis/Shots/ShotImageProvider.h"

#include <QImageReader>
#include <QThreadPool>
#include <QUrl>
#include <system_error>

namespace porvalis::Shots {

namespace fs = std::filesystem;

namespace {

QImage read(const QString& file, const QSize& requested) {
    QImageReader reader(file);
    // Fits the picture into the requested box and keeps its shape: 8x4 asked for at 4x4 decodes at
    // 4x2. An invalid size, such as a default QSize, means full size.
    if (requested.isValid() && reader.size().isValid())
        reader.setScaledSize(reader.size().scaled(requested, Qt::KeepAspectRatio));
    return reader.read();
}

// Whether the cached file may still be served: unchanged since its check, or checked again now.
bool stillVerified(const ShotImages::Entry& entry) {
    // A mismatch, or an error reading either value, leads to the store's full check. The entry is
    // not updated, so a touched file is checked again at each request until the next reindex.
    std::error_code error;
    const auto size = fs::file_size(entry.path, error);
    const auto modified = error ? fs::file_time_type{} : fs::last_write_time(entry.path, error);
    if (!error && size == entry.size && modified == entry.modified) return true;
    return entry.store->cachedFile(entry.shot, entry.dark).has_value();
}

}  // namespace

ShotImageProvider::ShotImageProvider(const ShotImages& index) : index_(index) {}

QQuickTextureFactory* ShotImageResponse::textureFactory() const {
    return QQuickTextureFactory::textureFactoryForImage(image);
}

QQuickImageResponse* ShotImageProvider::requestImageResponse(const QString& id, const QSize& requestedSize) {
    auto* response = new ShotImageResponse;
    // The job keeps a reference to the index, which must therefore outlive the jobs started here.
    QThreadPool::globalInstance()->start([response, id, requestedSize, &index = index_] {
        const auto parts = id.split(u'/');
        const auto decoded = [&](qsizetype at) {
            return parts.size() > at ? QUrl::fromPercentEncoding(parts[at].toLatin1()) : QString();
        };
        QString shippedName;
        if (parts.size() == 2 && parts[0] == u"shipped") {
            shippedName = decoded(1);
        } else if (parts.size() == 3 && parts[0] == u"cache") {
            const auto entry = index.entry(decoded(2).toStdString());
            if (entry && stillVerified(*entry)) {
                response->image = read(QString::fromStdString(entry->path.string()), requestedSize);
            }
            if (response->image.isNull()) shippedName = decoded(1);
        }
        // Shipped names come from the catalog: only a plain name is looked up among the resources.
        if (response->image.isNull() && !shippedName.isEmpty() && !shippedName.contains(u'/'))
            response->image = read(QStringLiteral(":/shots/%1.png").arg(shippedName), requestedSize);
        if (response->image.isNull()) response->error_ = QStringLiteral("no screenshot for %1").arg(id);
        response->decodedOn = std::this_thread::get_id();
        // Emitted on the response's own thread, so whoever asked has connected by then.
        QMetaObject::invokeMethod(
            response, [response] { emit response->finished(); }, Qt::QueuedConnection);
    });
    return response;
}

}  // namespace porvalis::Shots

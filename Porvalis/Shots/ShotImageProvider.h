#pragma once
#include <QQuickAsyncImageProvider>
#include <thread>

#include "Porvalis/Shots/ShotImages.h"

namespace porvalis::Shots {

// Decodes the pictures of "image://shots/…" on Qt's thread pool, never on the interface thread.
// A cached file is served only while its size and modification time match its index entry; a
// file changed since is checked against the catalog's digest again, and one that fails shows the
// shipped image in its place, or nothing.
class ShotImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr auto name = "shots";

    explicit ShotImageProvider(const ShotImages& index = ShotImages::instance());

    QQuickImageResponse* requestImageResponse(const QString& id, const QSize& requestedSize) override;

private:
    const ShotImages& index_;
};

// One picture being decoded; `decodedOn` is the thread that decoded it.
class ShotImageResponse : public QQuickImageResponse {
public:
    QQuickTextureFactory* textureFactory() const override;
    QString errorString() const override { return error_; }
    QImage image;
    QString error_;
    std::thread::id decodedOn;
    friend class ShotImageProvider;
};

}  // namespace porvalis::Shots

#include "KestrinUI/System/DesktopPrograms.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QObject>
#include <QSemaphore>
#include <QThread>
#include <mutex>

#include "KestrinUI/tests/QtPrinters.h"

namespace {

// A file manager on the session bus that records what it was asked to show.
class FakeFileManager : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QList<QStringList> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        std::lock_guard lock(mutex_);
        calls_ << uris;
    }

private:
    mutable std::mutex mutex_;
    QList<QStringList> calls_;
};

// The fake answers on a thread and a connection of its own, since the reveal blocks the caller
// until the reply comes.
class FileManagerOnBus {
public:
    FileManagerOnBus() {
        thread_.start();
        manager_.moveToThread(&thread_);
        QSemaphore ready;
        QMetaObject::invokeMethod(&manager_, [this, &ready] {
            auto bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, "fake-file-manager");
            registered_ = bus.registerService("org.freedesktop.FileManager1") &&
                          bus.registerObject("/org/freedesktop/FileManager1", &manager_,
                                             QDBusConnection::ExportAllSlots);
            ready.release();
        });
        ready.acquire();
    }
    ~FileManagerOnBus() {
        QMetaObject::invokeMethod(
            &manager_, [] { QDBusConnection::disconnectFromBus("fake-file-manager"); },
            Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }
    bool registered() const { return registered_; }
    QList<QStringList> calls() const { return manager_.calls(); }

private:
    QThread thread_;
    FakeFileManager manager_;
    bool registered_ = false;
};

// The fake owns the file manager's well-known name: it runs on a bus of its own (see CMakeLists).
TEST(DesktopProgramsBus, RevealingSeveralFilesIsOneShowItemsCall) {
    FileManagerOnBus fileManager;
    ASSERT_TRUE(fileManager.registered());

    const QList<QUrl> files{QUrl::fromLocalFile("/tmp/a.txt"), QUrl::fromLocalFile("/tmp/b c.txt"),
                            QUrl::fromLocalFile("/tmp/d/e.txt")};
    kestrin::ui::DesktopPrograms::reveal(files);
    const auto calls = fileManager.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.front(),
              QStringList({"file:///tmp/a.txt", "file:///tmp/b%20c.txt", "file:///tmp/d/e.txt"}));
}

}  // namespace

#include "DesktopProgramsTests.moc"

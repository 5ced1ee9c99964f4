#include "KestrinUI/System/DesktopPrograms.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QObject>
#include <QSemaphore>
#include <QTest>
#include <QThread>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include "KestrinUI/Services/LiveMacCalls.h"
#include "KestrinUI/Services/OpenNotices.h"
#include "KestrinUI/System/MacCalls.h"
#include "KestrinUI/tests/QtPrinters.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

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

    // Answers only once the test lets it: a file manager slow to start.
    QSemaphore held;
    std::atomic<bool> holds = false;

public slots:
    void ShowItems(const QStringList& uris, const QString& startupId) {
        Q_UNUSED(startupId);
        {
            std::lock_guard lock(mutex_);
            calls_ << uris;
        }
        if (holds) held.acquire();
    }

private:
    mutable std::mutex mutex_;
    QList<QStringList> calls_;
};

// The fake answers on a thread and a connection of its own, as a file manager is another program.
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
    FakeFileManager& manager() { return manager_; }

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
    std::optional<bool> opened;
    kestrin::ui::DesktopPrograms::reveal(files, [&](bool taken) { opened = taken; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));
    EXPECT_EQ(opened, true);
    const auto calls = fileManager.calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.front(),
              QStringList({"file:///tmp/a.txt", "file:///tmp/b%20c.txt", "file:///tmp/d/e.txt"}));
}

// The interface thread does not wait for the file manager: the reveal returns while the file
// manager has not answered, and the answer arrives later in the event loop.
TEST(DesktopProgramsBus, TheRevealDoesNotWaitForTheFileManager) {
    FileManagerOnBus fileManager;
    ASSERT_TRUE(fileManager.registered());
    fileManager.manager().holds = true;
    std::optional<bool> opened;
    QElapsedTimer clock;
    clock.start();
    kestrin::ui::DesktopPrograms::reveal({QUrl("https://quellmark.example/x")},
                                         [&](bool taken) { opened = taken; });
    // Wide bound: a blocking call would wait for the bus's 25-second timeout.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_FALSE(opened.has_value());
    fileManager.manager().held.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));
    EXPECT_EQ(opened, true);
}

// A PATH holding only an xdg-open that exits with `status` and records its argument, as a desktop
// without a handler (xdg-open exits 3: "no method available") or with one (0).
class FakeOpener {
public:
    explicit FakeOpener(int status) {
        const auto script = dir_.path() / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << (dir_.path() / "asked").string()
                              << "'\nexit " << status << "\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    QStringList asked() const {
        std::ifstream in(dir_.path() / "asked");
        QStringList lines;
        for (std::string line; std::getline(in, line);) lines << QString::fromStdString(line);
        return lines;
    }

private:
    support::TempDir dir_;
    support::ScopedEnv path_{{"PATH", dir_.path().string()}};
};

// The live calls answer what the opener did, not merely that it started: without a file manager
// on the bus a folder goes to xdg-open, and so does every web link.
TEST(DesktopProgramsBus, TheLiveCallsAnswerTheOpenersExitStatus) {
    std::optional<bool> opened;
    QString target;
    const auto calls = kestrin::ui::LiveMacCalls::make(false, [&](const QString& asked) {
        return [&, asked](bool taken) {
            opened = taken;
            target = asked;
        };
    });
    const auto folder = QUrl::fromLocalFile("/tmp/in the way/Lumen.app");
    const struct {
        const char* name;
        int status;
        bool reveal;
        bool opened;
    } cases[] = {
        {"link, no handler", 3, false, false},
        {"link, a handler took it", 0, false, true},
        {"folder, no handler", 3, true, false},
        {"folder, a handler took it", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FakeOpener opener(c.status);
        opened.reset();
        if (c.reveal) {
            calls.reveal({folder});
        } else {
            calls.open(QUrl("https://quellmark.example/help"));
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(target, c.reveal ? "/tmp/in the way/Lumen.app" : "https://quellmark.example/help");
        EXPECT_EQ(opener.asked(),
                  QStringList(c.reveal ? "file:///tmp/in%20the%20way" : "https://quellmark.example/help"));
    }
}

// An item that is no local file has no folder to fall back on, and a refused link goes to no
// program: nothing opens them, and the live calls tell the window's notice without being asked to.
TEST(DesktopProgramsBus, WhatNothingOpenedReachesTheWindowsNotice) {
    auto& notices = kestrin::ui::OpenNotices::instance();
    notices.dismiss();
    std::optional<bool> opened;
    kestrin::ui::DesktopPrograms::reveal({QUrl("https://quellmark.example/x")},
                                         [&](bool taken) { opened = taken; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 10000));
    EXPECT_EQ(opened, false);

    const auto calls = kestrin::ui::LiveMacCalls::make(false);
    calls.reveal({QUrl("https://quellmark.example/folder")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.text().isEmpty(); }, 10000));
    EXPECT_EQ(notices.text(), "No program on your computer opened “https://quellmark.example/folder”.");

    notices.dismiss();
    calls.open(QUrl("porvalis-x://run"));
    EXPECT_EQ(notices.text(), "No program on your computer opened “porvalis-x://run”.");
    notices.dismiss();
    EXPECT_TRUE(notices.text().isEmpty());
}

}  // namespace

#include "DesktopProgramsTests.moc"

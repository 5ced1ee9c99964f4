#include "Porvalis/App/QmlWindows.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QThreadPool>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

#include "KestrinUI/Core/AppContext.h"
#include "KestrinUI/Tokens/DesktopLook.h"
#include "KestrinUI/Windows/EscapeWindow.h"
#include "KestrinUI/Windows/FrameAutosave.h"
#include "KestrinUI/Windows/GlassWindow.h"
#include "KestrinUI/Windows/WindowActivation.h"
#include "Porvalis/App/MenuShortcuts.h"
#include "Porvalis/Model/PorvalisModel.h"
#include "Porvalis/SettingsWindow/SettingsWindow.h"
#include "Porvalis/Updating/Updater.h"

namespace porvalis {
namespace {

bool isShown(const QWindow& window) {
    return window.isVisible() && !(window.windowStates() & Qt::WindowMinimized);
}

// The main window's frame in the defaults: "NSWindow Frame main".
const QString mainName = QStringLiteral("main");

QUrl viewUrl(const QString& file) {
    return QUrl(QStringLiteral("qrc:/qt-project.org/imports/Porvalis/") + file);
}

// Loads the plugins of Qt's modules that the windows import. The graphics driver's loading holds
// the dynamic loader's lock for its whole length, and the windows' types, loading meanwhile, would
// wait for it at their first import of a module with a plugin.
void loadModulePlugins(QQmlEngine& engine) {
    QQmlComponent imports(&engine);
    imports.setData(QByteArrayLiteral("import QtQuick\n"
                                      "import QtQuick.Window\n"
                                      "import QtQuick.Templates\n"
                                      "import QtQuick.Controls\n"
                                      "import QtQuick.Controls.Basic\n"
                                      "import QtQuick.Layouts\n"
                                      "import QtQuick.Shapes\n"
                                      "QtObject {}\n"),
                    QUrl());
}

bool anyMainCapable(const std::function<bool(const QWindow&)>& test) {
    const auto windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.begin(), windows.end(), [&](const QWindow* window) {
        return QmlWindows::isMainCapable(*window) && test(*window);
    });
}

// Makes the global thread pool's threads. Qt's painting splits large fills and image scaling over
// that pool, which makes its threads on first use, and a thread made while the graphics driver
// loads waits for the dynamic loader (some 20 ms at the first frame's making). Each task waits
// until all have started, for a second at most, so that the pool makes as many threads as it may;
// they stay for its expiry time.
void startPoolThreads() {
    struct Start {
        std::mutex mutex;
        std::condition_variable all;
        int started = 0;
    };
    auto* pool = QThreadPool::globalInstance();
    const int count = pool->maxThreadCount();
    auto start = std::make_shared<Start>();
    for (int i = 0; i < count; ++i) {
        pool->start([start, count] {
            std::unique_lock lock(start->mutex);
            ++start->started;
            start->all.notify_all();
            start->all.wait_for(lock, std::chrono::seconds(1), [&] { return start->started >= count; });
        });
    }
}

}  // namespace

QmlWindows::QmlWindows(QQmlEngine& engine, QString productName, QString accent,
                       std::function<PorvalisModel*()> model, QObject* parent)
    : QObject(parent),
      engine_(engine),
      fonts_([] { QFontDatabase::families(); }),
      window_(&engine),
      content_(&engine),
      productName_(std::move(productName)),
      accent_(std::move(accent)),
      model_(std::move(model)) {
    // Text is drawn as the desktop draws it, from the font's hinted glyphs: a window's first frame
    // then computes no distance field per glyph, and a software renderer samples none per pixel.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    loadModulePlugins(engine);
    startPoolThreads();
    window_.loadUrl(viewUrl(QStringLiteral("Main.qml")), QQmlComponent::Asynchronous);
    content_.loadUrl(viewUrl(QStringLiteral("MainContent.qml")), QQmlComponent::Asynchronous);
    // Qt's render loop asks, when the first Qt Quick window is made, whether OpenGL may render
    // off the main thread; answering means making a context and a surface, which also loads the
    // graphics driver. Asked here, the answer is kept and the window's making finds it.
    graphics_ = std::jthread([openGL = QQuickWindow::graphicsApi() == QSGRendererInterface::OpenGL] {
        if (openGL) QOpenGLContext::supportsThreadedOpenGL();
    });
    // The desktop's look is asked for now, so its answer is likely in by the first window.
    kestrin::ui::DesktopLook::instance();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* window) {
        if (!window) return;
        emit windowBecameKey();
        emit windowsChanged();
    });
}

QmlWindows::~QmlWindows() {
    delete main_;
}

void QmlWindows::openSettings() {
    const bool made = settings_ != nullptr;
    if (!made) {
        auto* model = model_();
        if (!model) return;
        awaitGraphics();
        auto& updater = Updater::shared();
        settings_ = std::make_unique<SettingsWindow>(
            *model, engine_, SettingsWindow::Updates{&updater, updater.controller() != nullptr},
            trayAvailable_);
    }
    settings_->show();
    if (made) return;
    // The window exists only once shown: its first showing is told here, later ones by the watch.
    auto* window = settings_->glass().window();
    window->setObjectName(QStringLiteral("settings"));
    if (commands_) MenuShortcuts::attach(*window, engine_, *commands_);
    watch(*window);
    emit windowsChanged();
}

kestrin::ui::GlassWindow* QmlWindows::settings() const {
    return settings_ ? &settings_->glass() : nullptr;
}

bool QmlWindows::isMainCapable(const QWindow& window) {
    return window.objectName() == QLatin1String("main") || window.objectName() == QLatin1String("settings");
}

WindowList QmlWindows::list() {
    return {
        .mainVisible = [] { return anyMainCapable(isShown); },
        .hasMain = [] { return anyMainCapable([](const QWindow& window) { return window.isVisible(); }); },
        .openMain = [this] { openMain(); },
        .closeMainCapable =
            [] {
                for (auto* window : QGuiApplication::topLevelWindows())
                    if (isMainCapable(*window)) window->close();
            },
        .activate =
            [this](const std::string& token) {
                if (main_) kestrin::ui::WindowActivation::bringForward(*main_, QString::fromStdString(token));
            },
    };
}

void QmlWindows::openMain() {
    std::optional<kestrin::ui::FrameAutosave::Place> place;
    if (main_) {
        // A minimized window comes back as it was, maximized or not.
        if (main_->isVisible()) {
            auto states = main_->windowStates();
            states.setFlag(Qt::WindowMinimized, false);
            main_->setWindowStates(states);
            main_->show();
            return;
        }
        // A closed main window is rebuilt rather than shown again, where the user left it.
        const auto* kept = main_->findChild<kestrin::ui::FrameAutosave*>();
        place = kept ? kept->place() : kestrin::ui::FrameAutosave::Place{main_->geometry(), false};
        main_->deleteLater();
    }
    auto* model = model_();
    // The first main window of a run opens where the last run's stood.
    if (!place && model)
        place = kestrin::ui::FrameAutosave::saved(model->context().defaults(), model->context().bundleId(),
                                                  mainName);
    // The display server paints the window's colour from the moment it maps it: made in the
    // desktop's look, a dark desktop never sees a light window first.
    kestrin::ui::DesktopLook::instance()->waitForSettings();
    // Loaded in the background since the windows were made; what is left loads now, this thread
    // waiting for it.
    for (auto* component : {&window_, &content_}) {
        if (component->isLoading()) component->loadUrl(component->url(), QQmlComponent::PreferSynchronous);
    }
    // The content is made while the graphics thread may still be loading the driver, which the
    // window's making waits for.
    auto* made = content_.createWithInitialProperties(
        {{"productName", productName_},
         {"accent", accent_},
         {"model", QVariant::fromValue(static_cast<QObject*>(model))},
         {"commands", QVariant::fromValue(static_cast<QObject*>(commands_.data()))}});
    auto* content = qobject_cast<QQuickItem*>(made);
    if (!content) {
        delete made;
        emit failed(content_.errorString());
        return;
    }
    awaitGraphics();
    auto* object = window_.createWithInitialProperties(
        {{"productName", productName_},
         {"accent", accent_},
         {"content", QVariant::fromValue(static_cast<QObject*>(content))}});
    main_ = qobject_cast<QQuickWindow*>(object);
    if (!main_) {
        delete object;
        delete content;
        emit failed(window_.errorString());
        return;
    }
    content->setParent(main_->contentItem());
    content->setParentItem(main_->contentItem());
    if (commands_) MenuShortcuts::attach(*main_, engine_, *commands_);
    watch(*main_);
    if (place && place->frame) main_->setGeometry(*place->frame);
    if (model)
        new kestrin::ui::FrameAutosave(*main_, model->context().defaults(), model->context().bundleId(),
                                       mainName, model->scheduler());
    // Maximized over the frame it goes back to when the user unmaximizes it; show() would show it
    // unmaximized.
    if (place && place->maximized) {
        main_->showMaximized();
    } else {
        main_->show();
    }
    emit mainShown();
}

void QmlWindows::awaitGraphics() {
    // The render loop's question is asked once; asked here while the graphics thread asks it, both
    // would answer it at once.
    if (graphics_.joinable()) graphics_.join();
}

void QmlWindows::watch(QWindow& window) {
    connect(&window, &QWindow::visibleChanged, this, [this](bool visible) {
        emit windowsChanged();
        if (!visible && !anyMainCapable([](const QWindow& other) { return other.isVisible(); }))
            emit lastWindowClosed();
    });
}

}  // namespace porvalis

#pragma once
#include <QObject>
#include <functional>

namespace kestrin::ui {

// How a view asks the application to bring up its settings window: the application puts one in
// the environment (`Environment.showSettings`) and a view calls `open()`. Any two openers are
// equal, so putting a new one in place of another is no change and notifies nobody.
class SettingsOpener {
    Q_GADGET

public:
    SettingsOpener() = default;
    explicit SettingsOpener(std::function<void()> open) : open_(std::move(open)) {}

    Q_INVOKABLE void open() const {
        if (open_) open_();
    }

    friend bool operator==(const SettingsOpener&, const SettingsOpener&) { return true; }

private:
    std::function<void()> open_;
};

}  // namespace kestrin::ui

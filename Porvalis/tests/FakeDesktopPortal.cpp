// A desktop portal for the launch test: owns org.freedesktop.portal.Desktop on the session bus and
// answers the appearance settings with the colour scheme named by its argument ("dark" or "light").
// Prints "ready" once it owns the name. Usage: porvalis_fake_portal dark|light
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QObject>
#include <cstdio>

namespace {

using SettingsMap = QMap<QString, QVariantMap>;

// The class info exports the slots under the portal's own interface name. The slot names and their
// parameter types are the D-Bus methods callers use, so renaming one breaks them.
class Portal : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    explicit Portal(uint scheme) : scheme_(scheme) {}

public slots:
    SettingsMap ReadAll(const QStringList& namespaces) {
        SettingsMap answer;
        const auto appearance = QStringLiteral("org.freedesktop.appearance");
        // An empty list asks for every namespace. Otherwise the name must match exactly; patterns
        // are not expanded.
        if (namespaces.isEmpty() || namespaces.contains(appearance))
            answer.insert(appearance, {{QStringLiteral("color-scheme"), QVariant::fromValue(scheme_)}});
        return answer;
    }
    QDBusVariant Read(const QString& name, const QString& key) {
        // Read answers with a variant inside a variant, so a caller has to unwrap twice. ReadAll
        // wraps the value once.
        if (name == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(scheme_))));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant::fromValue(0u))));
    }

signals:
    void SettingChanged(const QString& name, const QString& key, const QDBusVariant& value);

private:
    // 1 asks for dark and 2 for light. It stays unsigned because the type travels with the value
    // over D-Bus.
    uint scheme_;
};

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    // Qt must know how to marshal the nested map before ReadAll can return it over the bus.
    qDBusRegisterMetaType<SettingsMap>();
    // Anything but "dark", including no argument, means light.
    const bool dark = argc > 1 && QLatin1String(argv[1]) == QLatin1String("dark");
    Portal portal(dark ? 1u : 2u);
    auto bus = QDBusConnection::sessionBus();
    // The object goes up before the name, so a client that sees the name appear already finds the
    // object behind it.
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) ||
        !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "the portal's name is taken\n");
        return 1;
    }
    std::printf("ready\n");
    // Standard output to a pipe is buffered in blocks, so without the flush a waiting parent would
    // not see the line while the event loop runs.
    std::fflush(stdout);
    return app.exec();
}

#include "FakeDesktopPortal.moc"

#include <gmock/gmock.h>

#include <QString>
#include <QStringList>

#include "KestrinUI/Settings/AboutModel.h"
#include "Porvalis/Model/tests/ModelFixture.h"

namespace porvalis {
namespace {

// The report's log lines: those between its first empty line, after the facts, and its last,
// before the footer.
QStringList logSection(const QString& report) {
    const auto lines = report.split('\n');
    const auto first = lines.indexOf(QString());
    const auto last = lines.lastIndexOf(QString());
    return first < 0 ? QStringList() : lines.mid(first + 1, last - first - 1);
}

// The support report that the About tab makes carries the hub's own log of this run, so that
// support learns something from a run in which nothing failed.
class SupportReport : public test::ModelTest {
protected:
    SupportReport() {
        // A subsystem of this test alone: the log holds the lines of every test of the program.
        context = kestrin::ui::AppContext::make(
            "com.quellmark.kestrin.reported", kestrin::AccentPair::orvey(),
            kestrin::OwnerConfig(platform::PropertyList::Dictionary{}),
            {"Porvalis", "--state-dir", (folders.work() / "state").string()}, true);
    }
};

TEST_F(SupportReport, AfterACatalogLoadTheLogSectionIsNotEmpty) {
    const auto model = makeModel();
    model->loadCatalog(false, false);
    settle();
    kestrin::ui::AboutModel about;
    about.setContext(context);
    about.makeReport();
    EXPECT_FALSE(logSection(about.report()).isEmpty()) << about.report().toStdString();
}

}  // namespace
}  // namespace porvalis

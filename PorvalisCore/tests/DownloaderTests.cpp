/*
 * Runs the downloader against a test site and checks which failure comes out, what is reported on
 * the way and what is left on disk. The fixture points the shared session at its site and puts an
 * earlier file at the destination, so a test can tell a file left alone from a replaced one. Its
 * fetch wraps the real call: it collects the progress, the notices about the part file and the
 * digest in members, and turns an InstallFailure into a return value. Other tests call transfer,
 * failure or Progress directly to check one step alone.
 */
#include "PorvalisCore/Installer/Downloader.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <mutex>
#include <sstream>
#include <system_error>
#include <thread>
#include <tuple>
#include <vector>

#include "Platform/Http/HttpError.h"
#include "PorvalisCore/Catalog/Net.h"
#include "PorvalisCore/Unpack/CancellationError.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestSite.h"

namespace fs = std::filesystem;
using porvalis::CancellationError;
using porvalis::InstallFailure;
using support::TestSite;
namespace Downloader = porvalis::Downloader;

namespace {

class DownloaderTest : public testing::Test {
protected:
    DownloaderTest() {
        // The session outlives the test while the site does not, so every test has to configure it
        // again for its own site.
        porvalis::Net::session().configure(site.settings());
        std::ofstream(destination()) << "earlier";
    }

    fs::path destination() const { return dir.path() / "download.zip"; }

    // The failure of a download of `url`, none when it succeeded.
    std::optional<InstallFailure> fetch(const platform::Url& url, std::int64_t expected,
                                        std::stop_token stop = {}) {
        try {
            // Assigned only when the download returns, so after a failure the digest tells nothing
            // about it.
            digest = Downloader::fetch(
                url, destination(), [this](double f) { record(f); }, expected, stop,
                [this](const fs::path& file, std::int64_t bytes) {
                    // The size is read inside the callback, because it has to be the size at that
                    // moment and the part file is gone once the download ends.
                    told.emplace_back(file, bytes, fs::file_size(file));
                });
        } catch (const InstallFailure& failure) {
            // Other exceptions, a CancellationError among them, pass through to the test.
            return failure;
        }
        return std::nullopt;
    }

    // The lock keeps the list whole should a report come from a thread other than the test's.
    void record(double fraction) {
        std::lock_guard lock(mutex);
        reports.push_back(fraction);
    }

    // Only the destination is left in the folder: no partial file.
    void expectNoPartialFile() const {
        std::vector<fs::path> names;
        for (const auto& item : fs::directory_iterator(dir.path())) names.push_back(item.path().filename());
        EXPECT_EQ(names, std::vector<fs::path>{"download.zip"});
    }

    TestSite site;
    support::TempDir dir;
    std::mutex mutex;
    std::vector<double> reports;
    // Each time the part file was told stored: its name, the bytes told, its size then.
    std::vector<std::tuple<fs::path, std::int64_t, std::uintmax_t>> told;
    platform::Sha256::Digest digest;
};

// Long enough to arrive in more than one piece, which the write-error test needs: its sink fails
// at the second.
const std::string body(300000, 'a');

}  // namespace

TEST_F(DownloaderTest, RefusesWhatIsNotHttpsOnTheSiteBeforeAnyRequest) {
    site.serve("/a.zip", body);
    for (const auto& url :
         {*platform::Url::parse("http://" + TestSite::siteHost() + "/a.zip"),
          *platform::Url::parse("file:///a.zip"), TestSite::url("/a.zip", TestSite::foreignHost()),
          TestSite::url("/a.zip", TestSite::lookalikeHost())}) {
        SCOPED_TRACE(url.absoluteString());
        EXPECT_EQ(fetch(url, body.size()), InstallFailure::server());
    }
    // No hit on the site shows that the address was refused up front, not after an answer.
    EXPECT_EQ(site.hits("/a.zip"), 0);
    EXPECT_EQ(support::read(destination()), "earlier");
    expectNoPartialFile();
}

TEST_F(DownloaderTest, OkReplacesTheDestinationAndEndsWithOne) {
    site.serve("/a.zip", body);
    EXPECT_EQ(fetch(TestSite::url("/a.zip"), body.size()), std::nullopt);
    EXPECT_EQ(support::read(destination()), body);
    EXPECT_EQ(digest, platform::Sha256::ofFile(destination()));
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back(), 1.0);
    // The bound leaves out the last step: the closing 1.0 is reported however close the one before
    // it was, while the others lie at least a hundredth apart.
    for (std::size_t i = 1; i + 1 < reports.size(); ++i) EXPECT_GE(reports[i] - reports[i - 1], 0.01);
    // The part file is told once made, before any byte, then as each piece is stored, in its one name.
    ASSERT_GE(told.size(), 2u);
    // The part file's name isn't known here, so it is compared with itself and only the two zeros
    // are tested.
    EXPECT_EQ(told.front(), std::tuple(std::get<0>(told.front()), std::int64_t{0}, std::uintmax_t{0}));
    EXPECT_EQ(std::get<1>(told.back()), static_cast<std::int64_t>(body.size()));
    // The bytes told must grow each time and equal the size on disk, so nothing told as stored may
    // still sit in a buffer.
    for (std::size_t i = 1; i < told.size(); ++i) {
        EXPECT_EQ(std::get<0>(told[i]), std::get<0>(told.front()));
        EXPECT_GT(std::get<1>(told[i]), std::get<1>(told[i - 1]));
        EXPECT_EQ(std::get<2>(told[i]), static_cast<std::uintmax_t>(std::get<1>(told[i])));
    }
    expectNoPartialFile();
}

TEST_F(DownloaderTest, FailuresLeaveTheDestinationAlone) {
    site.status("/missing.zip", 404);
    site.status("/unchanged.zip", 304);
    site.redirect("/away.zip", TestSite::url("/a.zip", TestSite::foreignHost()).absoluteString());
    site.redirect("/plain.zip", "http://" + TestSite::siteHost() + "/a.zip");
    site.serve("/big.zip", body);
    site.truncated("/cut.zip", body, body.size() / 2);
    // No length announced: the cap must hold while the bytes arrive.
    site.route("/endless.zip", [](const httplib::Request&, httplib::Response& response) {
        response.set_chunked_content_provider("application/zip", [](std::size_t, httplib::DataSink& sink) {
            // The site offers 64 pieces of 65536 bytes, about 4 MB, against a cap of 100000. The
            // cap is passed within the second piece, at 131072 bytes, and once the client hangs
            // up, write returns false and ends the loop.
            const std::string piece(65536, 'z');
            for (int i = 0; i < 64; ++i)
                if (!sink.write(piece.data(), piece.size())) return false;
            sink.done();
            return true;
        });
    });
    const struct {
        const char* name;
        std::string path;
        // The size the catalog gives, which is also the cap. For /big.zip it is one byte short of
        // the body, 299999 against 300000, so a single byte too many must be refused.
        std::int64_t expected;
        InstallFailure failure;
    } cases[] = {
        {"404", "/missing.zip", 10, InstallFailure::server()},
        {"304", "/unchanged.zip", 10, InstallFailure::server()},
        {"redirect to another host", "/away.zip", 10, InstallFailure::server()},
        {"redirect to plain http", "/plain.zip", 10, InstallFailure::server()},
        {"more than the catalog's size", "/big.zip", static_cast<std::int64_t>(body.size()) - 1,
         InstallFailure::checksum()},
        {"endless body without a length", "/endless.zip", 100000, InstallFailure::checksum()},
        {"dropped connection", "/cut.zip", static_cast<std::int64_t>(body.size()), InstallFailure::offline()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fetch(TestSite::url(c.path), c.expected), c.failure);
        // The cases share one destination, so "earlier" must survive each of them in turn.
        EXPECT_EQ(support::read(destination()), "earlier");
        expectNoPartialFile();
    }
}

// How each way a transfer fails is told: a connection that is missing or broken is offline, a server
// that sends nothing within the time limit is slow (the connection works), a body past the cap is
// damaged, and every other answer is the server's.
TEST(Downloader, TransferFailuresAreToldByWhatWentWrong) {
    using Kind = platform::HttpError::Kind;
    const struct {
        Kind kind;
        InstallFailure failure;
    } cases[] = {
        {Kind::offline, InstallFailure::offline()},       {Kind::tls, InstallFailure::offline()},
        {Kind::timedOut, InstallFailure::slow()},         {Kind::tooLarge, InstallFailure::checksum()},
        {Kind::status, InstallFailure::server()},         {Kind::redirectRefused, InstallFailure::server()},
        {Kind::unsupportedURL, InstallFailure::server()}, {Kind::failed, InstallFailure::server()},
    };
    for (const auto& c : cases) {
        const platform::HttpError error(c.kind, "detail");
        SCOPED_TRACE(error.what());
        EXPECT_EQ(porvalis::Downloader::failure(error, 10), c.failure);
    }
}

TEST_F(DownloaderTest, RedirectToASubdomainIsFollowed) {
    site.serve("/a.zip", body);
    // The counterpart of /away.zip above: a redirect may leave the exact host as long as it stays
    // within the site.
    site.redirect("/moved.zip", TestSite::url("/a.zip", TestSite::subHost()).absoluteString());
    EXPECT_EQ(fetch(TestSite::url("/moved.zip"), body.size()), std::nullopt);
    EXPECT_EQ(support::read(destination()), body);
}

TEST_F(DownloaderTest, CancellingDuringTheTransferIsACancellation) {
    site.slow("/slow.zip", body, 50, std::chrono::milliseconds(100));
    std::stop_source stop;
    // The pause lets the transfer begin before the stop is asked for. The thread is declared after
    // the stop source, so it is joined before the source goes away.
    std::jthread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    EXPECT_THROW(fetch(TestSite::url("/slow.zip"), body.size(), stop.get_token()), CancellationError);
    EXPECT_EQ(support::read(destination()), "earlier");
    expectNoPartialFile();
}

// A full disk while the body is written is no missing connection: it says how much room the
// install needs, and any other write error is a failed write, never a copy that was not verified.
TEST_F(DownloaderTest, WriteErrorsOfTheSinkAreNoConnectionFailures) {
    site.serve("/a.zip", body);
    // The room asked for is three times the download, 3 x 300000 = 900000 bytes. A used-up quota
    // counts as a full disk.
    const struct {
        const char* name;
        int error;
        std::string expect;
    } cases[] = {
        {"disk full", ENOSPC, "notEnoughSpace(needed: 900000)"},
        {"quota exceeded", EDQUOT, "notEnoughSpace(needed: 900000)"},
        {"device error", EIO, "notWritable"},
        {"file too large", EFBIG, "notWritable"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int pieces = 0;
        const auto sink = [&](std::string_view) {
            // The first piece goes through, so the connection has worked and the error can only be
            // the sink's.
            if (++pieces == 2) throw std::system_error(c.error, std::generic_category(), "cannot write part");
        };
        try {
            Downloader::transfer(
                TestSite::url("/a.zip"), sink, [](double) {}, body.size());
            ADD_FAILURE() << "no failure";
        } catch (const InstallFailure& failure) {
            EXPECT_EQ(std::string(failure.what()), c.expect);
        }
    }
}

TEST_F(DownloaderTest, APartFileThatCannotBeMadeIsAFailedWrite) {
    site.serve("/a.zip", body);
    try {
        // The folder named here doesn't exist, while the site would serve the body, so the failure
        // has to be told as the disk's and not the connection's.
        Downloader::fetch(
            TestSite::url("/a.zip"), dir.path() / "missing" / "a.zip", [](double) {}, body.size());
        ADD_FAILURE() << "no failure";
    } catch (const InstallFailure& failure) {
        EXPECT_EQ(failure, InstallFailure::notWritable()) << failure.what();
    }
}

TEST(DownloaderProgress, ReportsInStepsOfAHundredth) {
    std::vector<double> reports;
    Downloader::Progress progress([&](double f) { reports.push_back(f); });
    // Of 1000 bytes, 0 is reported at once. 5 is only 0.005 further and is held back, 12 gives
    // 0.012, 20 is just 0.008 past that and is held back too, and 1000 ends with 1.0.
    for (const std::int64_t written : {0, 5, 12, 20, 1000}) progress.written(written, 1000);
    EXPECT_EQ(reports, (std::vector<double>{0.0, 0.012, 1.0}));

    std::vector<double> unknown;
    Downloader::Progress noSize([&](double f) { unknown.push_back(f); });
    // Without a positive total there is no fraction to work out, and dividing by zero would give
    // none either, so nothing is reported.
    noSize.written(500, -1);
    noSize.written(500, 0);
    EXPECT_TRUE(unknown.empty());
}

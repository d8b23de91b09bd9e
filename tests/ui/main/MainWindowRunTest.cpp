// A whole run through the main window: the demo gateway on loopback, the real
// embedded browser and URL fetcher, the folder chosen with "...", then Begin.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QProgressBar>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "net/CurlFetcher.h"
#include "ui/preview/ImagePreviewWindow.h"
#include "webengine/WebEngineBrowser.h"
#include "ui/WindowRig.h"

namespace {

using sg::test::TempDir;

std::string ReadAll(const std::filesystem::path& p) { return TempDir::ReadFile(p); }

QString Program(const char* name) { return QString(SG_BIN_DIR) + "/" + name; }

// demo-gateway serving on a free port until the object goes.
class DemoGatewayProcess {
public:
    // Starts the gateway on port 0 and learns the real port from the file the gateway writes,
    // looking every 20 ms for up to 30 seconds. If no port turns up in that time the constructor
    // still returns normally and port_ stays 0, so a user of this class must check Port() before
    // building addresses from it.
    DemoGatewayProcess(const TempDir& folder, const std::string& user, const std::string& password) {
        const std::string portFile = folder.file("port");
        process_.setProgram(Program("demo-gateway"));
        process_.setArguments({"--port", "0", "--port-file", QString::fromStdString(portFile), "--user",
                               QString::fromStdString(user), "--password", QString::fromStdString(password)});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 30000) {
            const std::string text = ReadAll(portFile);
            // The closing newline shows that the number is complete. Without this check a read in
            // the middle of the write could take "80" for "8080".
            if (!text.empty() && text.back() == '\n') {
                port_ = std::stoi(text);
                return;
            }
            QThread::msleep(20);
        }
    }
    // Asks the process to end, gives it five seconds, then kills it. The last wait collects a
    // killed process before process_ is destroyed; after a normal exit it has nothing left to wait
    // for.
    ~DemoGatewayProcess() {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
        process_.waitForFinished(5000);
    }
    int Port() const { return port_; }
    std::string At(const std::string& host) const { return host + ":" + std::to_string(port_); }

private:
    QProcess process_;
    int port_ = 0;
};

// Image names of the scenes, from the manifest the listing writer gives.
std::vector<std::string> ImageNames(const std::string& manifest) {
    std::vector<std::string> names;
    std::istringstream in(manifest);
    std::string line;
    while (std::getline(in, line)) {
        // The image name is the last tab-separated column: a line "a\tb\tx.jpg" gives "x.jpg". A
        // line without a tab adds no name.
        const auto tab = line.rfind('\t');
        if (tab != std::string::npos) names.push_back(line.substr(tab + 1));
    }
    return names;
}

TEST(MainWindowRun, DownloadsEveryImageOfTheListingAndShowsItsProgress) {
    // Two folders, so that the port file and the manifest stay out of the folder the window works
    // in.
    TempDir gatewayFolder;
    TempDir work;
    DemoGatewayProcess gateway(gatewayFolder, "demo", "Run7pass");
    ASSERT_GT(gateway.Port(), 0) << "the demo gateway did not start";
    const std::string listing = work.file("EOS Data Gateway Listing.htm");
    const std::string manifest = gatewayFolder.file("manifest.tsv");
    // Runs the same program a second time, now to write the listing and its manifest, and waits
    // for it to finish. It is given the port of the running gateway, which is why the gateway has
    // to be up before the listing is written.
    ASSERT_EQ(QProcess::execute(Program("demo-gateway"),
                                {"--write-listing", QString::fromStdString(listing), "--manifest",
                                 QString::fromStdString(manifest), "--centre", "EDC", "--version", "3.6.2",
                                 "--scenes", "2", "--grey-every", "0", "--port", QString::number(gateway.Port())}),
              0);
    const std::vector<std::string> names = ImageNames(ReadAll(manifest));

    sg::test::WindowRig rig;
    // Both hosts are names under localhost with the same port, so one gateway process answers for
    // both. With port 5000 the first one becomes edcimswww.localhost:5000.
    rig.hosts.gateways["EDC"] = gateway.At("edcimswww.localhost");
    rig.hosts.resetPageUrl = "http://" + gateway.At("landsat7.localhost");
    // The same user name and password the gateway was started with; the run signs in with what the
    // store holds for EDC.
    rig.store.WriteSetting("User Properties", "Username-EDC", "demo");
    rig.store.WriteSetting("User Properties", "User password-EDC", "Run7pass");
    sg::net::CurlFetcher fetcher;
    sg::webengine::WebEngineBrowser browser;
    // Built by hand and not through the rig, so that the real fetcher and browser take the place
    // of the rig's own. They are declared before the window and so outlive it.
    sg::ui::StartWindow window({rig.store, rig.hosts, fetcher, rig.loop, browser, rig.starter, rig.dialogs});
    window.show();
    window.findChild<QCheckBox*>("chkShow")->setChecked(true);

    // The reply must be queued before the click, because the click itself asks for the folder.
    rig.dialogs.folderReplies.push_back(work.path().string());
    window.findChild<QPushButton*>("cmdBrowse")->click();
    EXPECT_EQ(window.Text(sg::listing::ListingBox::WorkFolder), work.folder());
    EXPECT_EQ(window.ServerText(), "EDC");
    EXPECT_EQ(window.GatewayVerCaption(), "EOS Gateway Ver:  3.6.2");
    EXPECT_TRUE(rig.dialogs.messages.empty()) << rig.dialogs.messages[0].text;

    window.findChild<QPushButton*>("cmdBegin")->click();  // returns when the run has ended

    // Exactly one message is expected in the whole run, so a stray warning fails here as well.
    ASSERT_EQ(rig.dialogs.texts(), std::vector<std::string>{"Все загружено, блин"});
    // With an empty manifest the loop below would check nothing and pass.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string image = ReadAll(work.path() / name);
        ASSERT_GE(image.size(), 3u);
        // FF D8 are the two bytes a JPEG starts with, so an error page saved under an image name
        // is caught.
        EXPECT_EQ(image.substr(0, 2), "\xFF\xD8");
    }
    // The two page files are gone after a completed run, while the resume file stays.
    EXPECT_FALSE(work.exists("first.txt"));
    EXPECT_FALSE(work.exists("first2.txt"));
    EXPECT_TRUE(work.exists("lastfile"));
    // One arg() call fills both places: two names give "2 of 2".
    EXPECT_EQ(window.findChild<QLabel*>("CountTxt")->text(), QString("%1 of %1").arg(names.size()));
    EXPECT_EQ(window.findChild<QProgressBar*>("ProgressBar1")->value(), static_cast<int>(names.size()));
    EXPECT_EQ(window.findChild<QLabel*>("Panel3")->text(), QString::number(names.size()));
    ASSERT_NE(window.Preview().Window(), nullptr);
    EXPECT_TRUE(window.Preview().Window()->isVisible());
    EXPECT_FALSE(window.Preview().Window()->ImageBox()->pixmap().isNull());
    ASSERT_NE(browser.Window(), nullptr);
    EXPECT_FALSE(browser.Window()->isVisible());  // the browser worked hidden
    // Pictures are taken only on request and after the checks, since showing the browser here
    // would break the check that it stayed hidden. The event loop runs for 1.5 seconds so that the
    // page can paint before it is grabbed.
    if (qEnvironmentVariableIsSet("SG_UI_SHOTS")) {
        window.Preview().Window()->grab().save(qEnvironmentVariable("SG_UI_SHOTS") + "/preview.png");
        browser.ShowWindow();
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 1500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        browser.Window()->grab().save(qEnvironmentVariable("SG_UI_SHOTS") + "/browser.png");
        window.grab().save(qEnvironmentVariable("SG_UI_SHOTS") + "/after-run.png");
    }
}

} // namespace

namespace {

// A stale resume index past the listing's end: Begin fetches nothing and the
// window says so instead of the all-done message.
TEST(MainWindowRun, EmptyRangeSaysWhyInsteadOfAllDone) {
    TempDir work;
    std::filesystem::copy_file(std::string(SG_FIXTURES_DIR) + "/listings/edc-3.6.2-crlf.htm",
                               work.path() / "EOS Data Gateway Listing.htm");
    // The blanks and the line end around the number are deliberate: the From box must still read
    // "20".
    work.write("lastfile", " 20 \r\n");
    sg::test::WindowRig rig;
    rig.store.WriteSetting("User Properties", "Username-EDC", "demo");
    rig.store.WriteSetting("User Properties", "User password-EDC", "pw");
    sg::net::CurlFetcher fetcher;
    sg::webengine::WebEngineBrowser browser;
    sg::ui::StartWindow window({rig.store, rig.hosts, fetcher, rig.loop, browser, rig.starter, rig.dialogs});
    window.show();
    rig.dialogs.folderReplies.push_back(work.path().string());
    window.findChild<QPushButton*>("cmdBrowse")->click();
    ASSERT_EQ(window.Text(sg::listing::ListingBox::From), "20");

    window.findChild<QPushButton*>("cmdBegin")->click();

    const std::vector<std::string> texts = rig.dialogs.texts();
    ASSERT_FALSE(texts.empty());
    // The listing has 3 items and the start is 20, so the range is empty and all three images
    // count as missing. Only the first message is compared in full; the loop below checks that no
    // message claims success.
    EXPECT_EQ(texts.front(),
              "Nothing to fetch: the resume index or the range starts at 20, past the listing's end (3 items).\n"
              "3 images of the listing are missing (see the Run report).");
    for (const std::string& text : texts) EXPECT_EQ(text.find("Все загружено"), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(work.path() / "150100_102233.jpg"));
}

} // namespace

/*
 * Builds a real servers window around a launcher whose program starter is a fake, then checks its
 * texts, styles, drawn lines and clicks. A click on an address label travels from the window to
 * the launcher and on to the fake starter, which records the program and its arguments instead of
 * opening a browser. Failures come back through the launcher's report callback into a vector. The
 * tests compare what the labels show with the same host settings the launcher reads, so both sides
 * must agree on one source.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "FakeStarter.h"
#include "state/HostsConfig.h"
#include "ui/widgets/AddressLabel.h"
#include "ui/dialogs/ServersInfoWindow.h"
#include "ui/dialogs/WelcomeLauncher.h"

namespace {

using sg::ui::ServersInfoWindow;
using sg::ui::WelcomeLauncher;
using sg::test::StartedProgram;

// The order of the members matters: the launcher is given hosts and starter, and the window is
// given the launcher, so each must be built before its user and destroyed after it. The report
// callback holds this, so a rig must stay where it was built and not be copied.
struct InfoRig {
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    sg::test::FakeStarter starter;
    std::vector<std::string> reports;
    WelcomeLauncher launcher{hosts, starter, [this](const std::string& r) { reports.push_back(r); }};
    ServersInfoWindow window{launcher};
    // Gives null when no label has that name, which one test uses to show that a centre is not
    // listed.
    QLabel* Label(const char* name) { return window.findChild<QLabel*>(name); }
};

TEST(ServersInfoWindow, FixedTopLevelWindowWithItsCaption) {
    InfoRig rig;
    EXPECT_EQ(rig.window.objectName(), "frmServersInfo");
    EXPECT_EQ(rig.window.windowTitle(), "Servers Info");
    EXPECT_TRUE(rig.window.isWindow());
    EXPECT_EQ(rig.window.parentWidget(), nullptr);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(rig.window.minimumSize(), QSize(465, 200));
    EXPECT_EQ(rig.window.maximumSize(), QSize(465, 200));
    EXPECT_FALSE(rig.window.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(rig.window.windowFlags() & Qt::WindowMaximizeButtonHint);
}

TEST(ServersInfoWindow, AddressLabelsShowTheWelcomeHostsAsLinks) {
    InfoRig rig;
    for (const char* centre : {"ASF", "DLR", "EDC", "EOSDIS", "NSIDC"}) {
        // The labels are found by object name, "lbl" plus the centre's key: "ASF" gives "lblASF".
        // Renaming a label in the window therefore breaks these tests.
        QLabel* label = rig.Label((std::string("lbl") + centre).c_str());
        // Stops the test here on a missing label, since the next lines dereference it.
        ASSERT_NE(label, nullptr) << centre;
        EXPECT_EQ(label->text().toStdString(), rig.hosts.Welcome(centre));
        EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_TRUE(label->font().underline());
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    }
    // The address opened for ASF carries port 8000, yet its label must show the bare host, so the
    // port belongs to the launcher and not to the host setting.
    EXPECT_EQ(rig.Label("lblASF")->text().toStdString().find(':'), std::string::npos);
    // The launcher knows a page for GSFC, but this table has no row for it.
    EXPECT_EQ(rig.Label("lblGSFC"), nullptr);
}

TEST(ServersInfoWindow, TableTextsAndHeads) {
    InfoRig rig;
    // A set is enough because only presence is checked: a text shown twice, or in another order,
    // makes no difference.
    std::set<QString> texts;
    QFont abbrevFont;
    for (QLabel* l : rig.window.findChildren<QLabel*>()) {
        texts.insert(l->text());
        // These style checks run only for labels that turn up. The list after the loop is what
        // makes a missing label fail, so a text checked here needs an entry there too.
        if (l->text() == "ABBREV") {
            EXPECT_TRUE(l->font().bold());
            EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        }
        if (l->text() == "EOSDIS") { EXPECT_TRUE(l->font().bold()); }
        if (l->text() == "Israel") { EXPECT_FALSE(l->font().bold()); }
        if (l->text().startsWith("Earth Observing")) { EXPECT_TRUE(l->wordWrap()); }
    }
    for (const char* t : {"ABBREV", "Location", "Description", "URL", "ASF", "Alaska USA", "Alaska SAR Facility",
                          "DLR", "Germany", "EDC", "S.Dakota USA", "EROS Data Center", "EOSDIS", "Israel",
                          "Earth Observing Science Data and Information System (NASA)", "NSIDC", "Colorado USA",
                          "National Snow - Ice Data Center"}) {
        EXPECT_TRUE(texts.count(QString::fromLatin1(t))) << t;
    }
    // The two escaped bytes are one UTF-8 letter, so this text needs fromUtf8. Read as Latin-1, as
    // in the loop above, it would become two wrong characters.
    EXPECT_TRUE(texts.count(QString::fromUtf8("Deutschen Zentrum f\xC3\xBCr Luft- und Raumfahrt")));
}

TEST(ServersInfoWindow, ClickOnAnAddressLabelOpensThatCentresPage) {
    InfoRig rig;
    rig.window.show();
    QTest::mouseClick(rig.Label("lblASF"), Qt::LeftButton);
    rig.launcher.OpenCentre("ASF");  // the menu item's command
    // An ASSERT, because the lines below index into the vector.
    ASSERT_EQ(rig.starter.started.size(), 2u);
    EXPECT_EQ(rig.starter.started[0],
              (StartedProgram{"xdg-open", {"http://imswelcome.asf.alaska.edu:8000/imswelcome"}}));
    // The label and the menu command must lead to the same program and address.
    EXPECT_EQ(rig.starter.started[0], rig.starter.started[1]);

    // Repeated clicks are not merged: two starts so far plus two clicks make four.
    QTest::mouseClick(rig.Label("lblDLR"), Qt::LeftButton);
    QTest::mouseClick(rig.Label("lblDLR"), Qt::LeftButton);
    ASSERT_EQ(rig.starter.started.size(), 4u);
    EXPECT_EQ(rig.starter.started[2],
              (StartedProgram{"xdg-open", {"http://" + rig.hosts.Welcome("DLR") + "/pub/imswelcome/index.html"}}));
    EXPECT_EQ(rig.starter.started[3], rig.starter.started[2]);

    // Only the left button opens a page, so the count stays at four.
    QTest::mouseClick(rig.Label("lblNSIDC"), Qt::RightButton);
    EXPECT_EQ(rig.starter.started.size(), 4u);
}

TEST(ServersInfoWindow, FailedStartFromALabelIsReported) {
    InfoRig rig;
    rig.starter.succeed = false;
    rig.window.show();
    QTest::mouseClick(rig.Label("lblEDC"), Qt::LeftButton);
    ASSERT_EQ(rig.reports.size(), 1u);
    // rfind with position 0 can match only at the very start, so this is a "begins with" test. The
    // host and the rest of the message are left open.
    EXPECT_EQ(rig.reports[0].rfind("Could not start the browser xdg-open to open http://", 0), 0u) << rig.reports[0];
}

TEST(ServersInfoWindow, TableLinesAreDrawn) {
    InfoRig rig;
    const QImage image = rig.window.grab().toImage();
    const QColor background = image.pixelColor(460, 100);  // right of the table
    // Only a difference from the background counts, so the colour of the lines can change without
    // breaking this test.
    auto drawn = [&](int x, int y) { return image.pixelColor(x, y) != background; };
    // Vertical lines at 0, 56, 144, 312, 456 px; horizontal at 16, 48, 88, 120, 160, 192 px.
    for (int x : {0, 56, 144, 312, 456}) EXPECT_TRUE(drawn(x, 190)) << "x " << x;
    // The column x = 300 lies between the vertical lines at 144 and 312, so a hit here comes from
    // a horizontal line. In the same way y = 190 above lies between the lines at 160 and 192.
    for (int y : {16, 48, 88, 120, 160, 192}) EXPECT_TRUE(drawn(300, y)) << "y " << y;
    EXPECT_FALSE(drawn(100, 196));  // nothing below the table
    // Two pixels past the last vertical line at 456, so a line drawn too thick would be caught.
    EXPECT_FALSE(drawn(458, 100));
}

TEST(ServersInfoWindow, EveryAddressIsShownWholeWithinItsCell) {
    InfoRig rig;
    // A long host has to be set before the window below is built. The rig's own window was made
    // with the default hosts, so a second one is needed to show this.
    rig.hosts.welcome["EOSDIS"] = "imswelcome-mirror.eosdis-israel.example.ac.il";
    ServersInfoWindow window{rig.launcher};
    for (const char* centre : {"ASF", "DLR", "EDC", "EOSDIS", "NSIDC"}) {
        SCOPED_TRACE(centre);
        auto* label = window.findChild<sg::ui::AddressLabel*>((std::string("lbl") + centre).c_str());
        ASSERT_NE(label, nullptr);
        // text() keeps the host unbroken, while ShownText() is the same host with line breaks put
        // in to fit the cell.
        EXPECT_EQ(label->text().toStdString(), rig.hosts.Welcome(centre));
        EXPECT_EQ(label->toolTip().toStdString(), WelcomeLauncher::WelcomeAddress(rig.hosts, centre));
        const QString shown = label->ShownText();
        // remove() edits the string in place, so it works on a copy; shown is still needed with
        // its breaks below.
        EXPECT_EQ(QString(shown).remove('\n'), label->text());  // nothing left out
        const QFontMetrics metrics(label->font());
        const QStringList lines = shown.split('\n');
        for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), label->contentsRect().width());
        // Height is checked as lines times line height: a host broken into two lines needs twice
        // the font's height within the label.
        EXPECT_LE(lines.size() * metrics.height(), label->height());
    }
    const QString eosdis = window.findChild<sg::ui::AddressLabel*>("lblEOSDIS")->ShownText();
    EXPECT_TRUE(eosdis.contains('\n'));
    // Breaks come after a dot or hyphen, which stays at the end of the line. Only the first line
    // is looked at, because the last one ends where the host itself ends.
    for (const QString& line : eosdis.split('\n').mid(0, 1)) EXPECT_TRUE(line.endsWith('.') || line.endsWith('-'));
}

} // namespace

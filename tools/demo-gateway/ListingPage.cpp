/*
 * Builds the HTML of a search result page as one string, in one of two table layouts chosen by the
 * version text. ListingHtml writes the head, then a row per scene through the row function of that
 * layout, with grey rows in between, and ends with the version line. The row functions append to a
 * shared Lines object, which puts the chosen line ending after each piece, so one << makes one
 * line of the page.
 */
#include "ListingPage.h"

#include <cstdio>

#include "DemoCentres.h"

namespace demo {

namespace {

const char kNbsp[] = "\xA0";  // windows-1252 no-break space of an empty cell

class Lines {
public:
    explicit Lines(bool lfOnly) : eol_(lfOnly ? "\n" : "\r\n") {}
    Lines& operator<<(const std::string& line) {
        text_ += line;
        text_ += eol_;
        return *this;
    }
    const std::string& Eol() const { return eol_; }
    std::string Take() { return std::move(text_); }

private:
    std::string eol_;
    std::string text_;
};

// The ampersands are written as entities because the address stands in an HTML attribute; a reader
// has to decode them before requesting it.
std::string BrowseLink(const ListingRequest& r, const Scene& s) {
    return std::string(r.centre->scheme) + r.hostPort + "/cgi-bin/edg?m=VIEWBROWSE&amp;granule=" + s.granule +
           "&amp;sid=" + r.centre->name;
}

// A granule the search found without a browse product: no link, no name.
Scene GreyScene(int after) {
    Scene s = SceneAt(after);
    // Three characters become four: LE7041035199918250 turns into LE7X041035199918250, which
    // matches no id SceneAt makes.
    s.granule.replace(0, 3, "LE7X");
    return s;
}

void SampleLayoutRow(Lines& out, const ListingRequest& r, const Scene& s, bool wrappedLink) {
    out << "<TR>";
    out << "<td><INPUT type=checkbox value=" + std::to_string(s.index) + " name=item></td><td>" + kNbsp +
               "</td><td>" + s.granule + "</td>";
    // Breaks the line inside the tag, so the href stands on the line after the A; a line-by-line
    // reader of the page has to join the two.
    if (wrappedLink) {
        out << "<td><A ";
        out << "            href=\"" + BrowseLink(r, s) + "\">Image</A></td>";
    } else {
        out << "<td><A HREF=\"" + BrowseLink(r, s) + "\">Image</A></td>";
    }
    out << "<td><A href=\"" + std::string(r.centre->scheme) + r.hostPort + "/cgi-bin/edg?m=SAMPLE&amp;granule=" +
               s.granule + "\">Sample</A></td><td>" + kNbsp + "</td><td>" + s.acquired + "</td>";
    out << std::string("<td>") + kNbsp + "</td>";
    out << "</TR>";
}

void SampleLayoutGreyRow(Lines& out, const Scene& g) {
    out << "<TR>";
    out << "<td><INPUT type=checkbox disabled name=item></td><td>" + std::string(kNbsp) + "</td><td>" + g.granule +
               "</td>";
    out << "<td>No browse</td>";
    out << "<td><IMG src=\"/images/item-ftp-grey.gif\" border=0>Sample</td><td>" + std::string(kNbsp) +
               "</td><td>" + g.acquired + "</td>";
    out << "</TR>";
}

void RequestLayoutRow(Lines& out, const ListingRequest& r, const Scene& s, bool wrappedLink) {
    out << "<TR>";
    out << "<td><INPUT type=checkbox value=" + std::to_string(s.index) + " name=item></td><td>" + s.granule +
               "</td>";
    if (wrappedLink) {
        out << "<td><A ";
        out << "            href=\"" + BrowseLink(r, s) + "\">Image</A></td>";
    } else {
        out << "<td><A HREF=\"" + BrowseLink(r, s) + "\">Image</A></td>";
    }
    // The scene number is part of the button's name, as in sample3, so a submitted form tells
    // which row was pressed.
    out << "<td><INPUT type=submit name=sample" + std::to_string(s.index) +
               " value=\"Request Sample Image\"></td><td>LANDSAT-7</td><td>ETM+</td><td>" + s.acquired + "</td>";
    out << "</TR>";
}

void RequestLayoutGreyRow(Lines& out, const Scene& g) {
    out << "<TR>";
    out << "<td><INPUT type=checkbox disabled name=item></td><td>" + g.granule + "</td>";
    out << "<td>No browse</td>";
    out << "<td><INPUT type=image src=\"/images/item-ftp-grey.gif\" name=sample value=\"Request Sample Image\">"
           "</td><td>LANDSAT-7</td><td>ETM+</td><td>" +
               g.acquired + "</td>";
    out << "</TR>";
}

} // namespace

bool HasSampleLinkLayout(const std::string& version) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // 3.6 and 3.6.2 pass, 3.1 and an empty text do not.
    return version.rfind("3.6", 0) == 0;
}

std::string ListingHtml(const ListingRequest& r) {
    Lines out(r.lfOnly);
    const std::string address = std::string(r.centre->scheme) + r.hostPort + r.centre->listingPath;
    char length[8];
    // At least four digits, padded with zeros: an address of 52 characters gives 0052.
    std::snprintf(length, sizeof length, "%04zu", address.size());
    const bool sampleLayout = HasSampleLinkLayout(r.version);

    out << "<!-- saved from url=(" + std::string(length) + ")" + address + " -->";
    out << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">";
    out << "<HTML><HEAD><TITLE>EOS Data Gateway: Results</TITLE>";
    // The charset has to match the single byte of kNbsp, which is not valid UTF-8 by itself.
    out << "<META http-equiv=Content-Type content=\"text/html; charset=windows-1252\"></HEAD>";
    out << "<BODY bgColor=#ffffff>";
    // Counts the scenes with browse only; the grey rows added below are left out.
    out << "<H2>Search Results: " + std::to_string(r.scenes.size()) + " granules with browse</H2>";
    out << "<P>Data centre: " + std::string(r.centre->name) + " (demo gateway)</P>";
    out << "<TABLE border=1 cellPadding=2>";
    if (sampleLayout) {
        out << "<TR><TH>Select</TH><TH>" + std::string(kNbsp) +
                   "</TH><TH>Granule</TH><TH>Browse</TH><TH>Samples</TH><TH>Acquired</TH><TH>" + kNbsp +
                   "</TH></TR>";
    } else {
        out << "<TR><TH>Select</TH><TH>Granule</TH><TH>Browse</TH><TH>Sample request</TH><TH>Platform</TH>"
               "<TH>Sensor</TH><TH>Acquired</TH></TR>";
    }
    for (const Scene& s : r.scenes) {
        const bool wrapped = s.index % 3 != 0;  // most links come wrapped, every third on one line
        if (sampleLayout) SampleLayoutRow(out, r, s, wrapped);
        else RequestLayoutRow(out, r, s, wrapped);
        // The test for 0 comes first and keeps the modulo from dividing by zero. With scenes 1 to
        // 8 and greyEvery 4, grey rows follow scenes 4 and 8 and are made from scenes 12 and 16,
        // past the end of the listing.
        if (r.greyEvery > 0 && s.index % r.greyEvery == 0) {
            Scene grey = GreyScene(static_cast<int>(r.scenes.size()) + s.index);
            if (sampleLayout) SampleLayoutGreyRow(out, grey);
            else RequestLayoutGreyRow(out, grey);
        }
    }
    out << "</TABLE>";
    out << "<HR>";
    out << "<FONT size=-1>";
    out << "Created by EOS Data Gateway version " + r.version + "<BR>";
    out << "</FONT></BODY></HTML>";
    return out.Take();
}

} // namespace demo

/*
 * Builds the HTML bodies of the gateway's answers as strings. Each public page function puts its
 * own title and content into the frame made by Page, while the caller chooses the status and
 * content type. Page inserts both texts as they come, so they must already be valid HTML.
 */
#include "GatewayPages.h"

#include "DemoCentres.h"

namespace demo {

namespace {

// The charset named here must agree with the Content-Type that GatewayService sends. The body
// brings its own line ends.
std::string Page(const std::string& title, const std::string& body) {
    return "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
           "<HTML><HEAD><TITLE>" + title + "</TITLE>\r\n"
           "<META http-equiv=Content-Type content=\"text/html; charset=windows-1252\"></HEAD>\r\n"
           "<BODY bgColor=#ffffff>\r\n" + body +
           "</BODY></HTML>\r\n";
}

} // namespace

// GatewayService recognises image requests by this same folder and ".jpg" ending, so a change here
// needs one there.
std::string BrowseImagePath(const std::string& granule) {
    return "/imswww-usr/browse/" + granule + ".jpg";
}

// GatewayService searches the finished page for "<IMG SRC =", with the space before the equals
// sign, to cut or pad the page at that point. Keep that text exactly so, and at the start of its
// line.
std::string BrowseProductPage(const DemoCentre& centre, const std::string& granule) {
    return Page(kBrowseProductTitle,
                "<H2>Browse Product</H2>\r\n"
                "<P>Granule " + granule + " from " + std::string(centre.name) + " (demo gateway)</P>\r\n"
                "<CENTER>\r\n"
                "<IMG SRC =\"" + BrowseImagePath(granule) + "\" ALT=\"Browse image of " + granule + "\">\r\n"
                "</CENTER>\r\n"
                "<P><A HREF=\"javascript:history.back()\">Back to results</A></P>\r\n");
}

std::string SignInPage(const DemoCentre& centre) {
    return Page(kSignInTitle,
                "<H2>EOS Data Gateway Sign-in</H2>\r\n"
                "<P>The browse products of " + std::string(centre.name) +
                    " need a registered user. Sign in with your user name and password.</P>\r\n"
                "<FORM method=post action=\"/cgi-bin/edg\">\r\n"
                "<P>User name: <INPUT type=text name=user></P>\r\n"
                "<P>Password: <INPUT type=password name=password></P>\r\n"
                "<P><INPUT type=submit value=\"Sign in\"></P>\r\n"
                "</FORM>\r\n");
}

std::string BrowseCompletedPage() {
    return Page(kBrowseCompletedTitle,
                "<H2>Browse Completed</H2>\r\n"
                "<P>The gateway is busy with other requests. Please try again in a moment.</P>\r\n");
}

std::string ResetPage(bool shortTitle) {
    return Page(shortTitle ? kResetTitleShort : kResetTitleFull,
                "<H1>Landsat 7</H1>\r\n"
                "<P>The Landsat 7 project home page (demo copy on the loopback interface).</P>\r\n");
}

// The link has no host, so it stays on the one the visitor used. The ampersands are escaped for
// the attribute: a browser requests "/listing?centre=EDC&version=3.6.2&scenes=8".
std::string WelcomePage(const DemoCentre& centre, const std::string& hostPort, int demoScenes) {
    const std::string listing = std::string("/listing?centre=") + centre.name + "&amp;version=3.6.2&amp;scenes=" +
                                std::to_string(demoScenes);
    return Page(std::string("EOS Data Gateway: Welcome to ") + centre.name,
                "<H2>EOS Data Gateway at " + std::string(centre.name) + " (demo)</H2>\r\n"
                "<P>This is the demo gateway of Scenegrab on http://" + hostPort + ".</P>\r\n"
                "<P><A HREF=\"" + listing + "\">Search results of a demo search</A>: save that page as "
                "&quot;EOS Data Gateway Listing.htm&quot; in a working folder.</P>\r\n");
}

std::string AuthorPage() {
    return Page("Scenegrab", "<H2>Scenegrab</H2>\r\n<P>Programs for Landsat-7 browse images (demo page).</P>\r\n");
}

// The status is only printed. The caller sets the real one, and some callers pass 200 to get an
// error text in a successful answer.
std::string ErrorPage(int status, const std::string& reason) {
    return Page(std::to_string(status) + " " + reason,
                "<H2>" + std::to_string(status) + " " + reason + "</H2>\r\n"
                "<P>The demo gateway could not answer this request.</P>\r\n");
}

} // namespace demo

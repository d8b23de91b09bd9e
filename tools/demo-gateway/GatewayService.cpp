/*
 * Logs each HTTP request it handles, then picks who answers, first by Host header and then by
 * path. Handle is the entry point for GET and POST alike, and the other handlers run from it.
 * Browse pages and images ask the Switchboard for an armed fault; effects that differ between page
 * and image are built on the spot, the rest go through ApplyBodyFault. Control changes that same
 * Switchboard, so it shapes later answers. SetPort has to run before requests arrive, since links
 * and redirects read the port as they are built.
 */
#include "GatewayService.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "BasicAuth.h"
#include "CmrStacApi.h"
#include "DemoCentres.h"
#include "GatewayOptions.h"
#include "GatewayPages.h"
#include "ListingPage.h"
#include "RequestLog.h"
#include "SceneCatalog.h"
#include "SceneImage.h"
#include "StacApi.h"
#include "Switchboard.h"

namespace demo {

namespace {

constexpr const char* kHtml = "text/html; charset=windows-1252";
// The granule id is what stands between these 19 characters and ".jpg": in
// "/imswww-usr/browse/ABC.jpg" (26 characters) it is substr(19, 26 - 19 - 4), "ABC".
const std::string kImagePrefix = "/imswww-usr/browse/";

// Either sign is enough. The result sets the log's client column and decides whether browser or
// fetcher faults apply.
bool FromBrowser(const httplib::Request& req) {
    return req.get_header_value("User-Agent").find("Mozilla/") != std::string::npos ||
           req.has_header("Sec-Fetch-Mode");
}

// The size test must come first: for a shorter `s` the unsigned subtraction would wrap and compare
// would throw.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The browse page of `granule` padded before its image line to 50 MB, in
// lines short enough for any line reader.
std::string HugePage(const DemoCentre& centre, const std::string& granule) {
    std::string page = BrowseProductPage(centre, granule);
    // One padding line is 5 + 90 + 4 + 2 = 101 bytes, so the finished page ends at most 100 bytes
    // over kHugeAnswerBytes.
    const std::string padding = "<!-- " + std::string(90, 'x') + " -->\r\n";
    // Relies on BrowseProductPage writing exactly this text; with npos the insert below would
    // throw.
    auto at = page.find("<IMG SRC =");
    std::string filler;
    filler.reserve(kHugeAnswerBytes);
    while (filler.size() + page.size() < kHugeAnswerBytes) filler += padding;
    page.insert(at, filler);
    return page;
}

// The browse page of `granule` with a head of empty comments before its title.
std::string CommentedPage(const DemoCentre& centre, const std::string& granule) {
    std::string comments;
    // The loop adds 7 bytes at a time and can overshoot by 6, which the 8 spare bytes cover
    // without a reallocation.
    comments.reserve(kCommentBytes + 8);
    while (comments.size() < kCommentBytes) comments += "<!---->";
    return comments + BrowseProductPage(centre, granule);
}

} // namespace

// login_ is built from settings_.login because `settings` has been moved from by then; this needs
// settings_ to stay declared before login_ in the class. The switches and the log are held by
// reference and must outlive the service.
GatewayService::GatewayService(ServiceSettings settings, Switchboard& switches, RequestLog& log)
    : settings_(std::move(settings)), switches_(switches), log_(log), login_(settings_.login) {}

void GatewayService::Install(httplib::Server& server) {
    // Captures `this`, so the service must live as long as the server can still call the handler.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    server.Get(".*", handler);
    server.Post(".*", handler);
    // One request per connection: an outage then refuses the very next request,
    // with no kept-alive connection left to slip through.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(2);
    server.set_read_timeout(10);
    server.set_write_timeout(10);
    // Caps a request body at 1,048,576 bytes.
    server.set_payload_max_length(1u << 20);
}

// Before SetPort has run the address would end in ":0".
std::string GatewayService::Address(const std::string& host) const {
    return "http://" + host + ":" + std::to_string(port_.load());
}

bool GatewayService::Authorised(const httplib::Request& req) const {
    auto credentials = ParseBasic(req.get_header_value("Authorization"));
    return credentials && credentials->user == settings_.user && credentials->password == settings_.password;
}

// The order of the tests is the routing rule. Hosts with a job of their own come first, so
// "/listing" on the control host is a 404 from Control, while on a centre's host it gives the
// listing. Logging comes before all of them, so refused and faulted requests are recorded too.
void GatewayService::Handle(const httplib::Request& req, httplib::Response& res) {
    const std::string hostHeader = req.get_header_value("Host");
    const std::string host = HostWithoutPort(hostHeader);
    const std::string client = FromBrowser(req) ? "browser" : "fetcher";
    log_.Write(req.method, hostHeader, req.target, client,
               req.has_header("Authorization") ? req.get_header_value("Authorization") : std::string(),
               req.get_header_value("Cookie"));

    if (host == kControlHost) return Control(req, res);
    if (host == kResetHost) return Reset(req, res);
    if (host == kAuthorHost) return res.set_content(AuthorPage(), kHtml);
    if (host == kLoginHost) return login_.LoginHost(req, res, Address(kDataHost));
    if (host == kDataHost) return DataHost(req, res);
    // From here the path is looked at before the host, so listing and STAC paths are answered even
    // under a host name that belongs to no centre.
    if (req.path == "/listing") return Listing(req, res);
    if (IsCmrStacPath(req.path))
        return HandleCmrStac(req, res, settings_.demoScenes, Address(host), Address(kDataHost));
    if (IsStacPath(req.path)) return HandleStac(req, res, settings_.demoScenes, Address(host));
    if (host == kElsewhereHost) {
        // The far end of a redirect: answers like the gateway, without asking
        // for credentials, so the request log shows what reached it.
        if (req.path.rfind(kImagePrefix, 0) == 0 && EndsWith(req.path, ".jpg")) {
            const std::string granule =
                req.path.substr(kImagePrefix.size(), req.path.size() - kImagePrefix.size() - 4);
            // A name that is no granule id falls through to BrowsePage, which looks at the granule
            // parameter instead of the path.
            if (IsGranuleId(granule)) return res.set_content(*SceneJpeg(granule), "image/jpeg");
        }
        const DemoCentre* edc = FindCentre("EDC");
        // `false` skips the fault lookup as well as the credentials, so a redirected request is
        // not hit by a second fault.
        return BrowsePage(*edc, req, res, client, false);
    }
    if (const DemoCentre* centre = CentreForHost(host)) return Gateway(*centre, req, res, client);

    res.status = 404;
    res.set_content(ErrorPage(404, "Not Found"), kHtml);
}

// The file host of the second STAC catalogue, behind its login when that is on.
void GatewayService::DataHost(const httplib::Request& req, httplib::Response& res) {
    // Has to come before the Admits test: a client returning from the login is not admitted yet
    // and would be sent back to it.
    if (req.path == kLoginCallbackPath) return login_.Callback(req, res, Address(kDataHost));
    if (!login_.Admits(req)) return login_.SendToLogin(req, res, Address(kDataHost), Address(kLoginHost));
    ServeArchiveFile(req, res, settings_.demoScenes);
}

// Switches are applied one by one and not undone on error: "fault=bad&outage=5" requests the
// outage and still answers 400. When several values are wrong, the last message is the one
// reported.
void GatewayService::Control(const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/_control") {
        res.status = 404;
        res.set_content("no such control page\n", "text/plain");
        return;
    }
    std::string error;
    // Sets `out` only for a whole number within the range. For "12x" stoi reads 12 but `used` is 2
    // of 3 characters, so it is refused; stoi's exceptions for text or overflow end in the same
    // error.
    auto number = [&](const char* key, int low, int high, int& out) {
        std::string text = req.get_param_value(key);
        try {
            std::size_t used = 0;
            int v = std::stoi(text, &used);
            if (used == text.size() && v >= low && v <= high) {
                out = v;
                return true;
            }
        } catch (...) {
        }
        error = std::string(key) + ": not a number from " + std::to_string(low) + " to " + std::to_string(high);
        return false;
    };
    // Runs first, so one request can clear the old switches and arm new ones.
    if (req.has_param("clear")) switches_.Clear();
    if (req.has_param("completed")) {
        int k = 0;
        // completed=0 is in range but arms nothing, and is not an error.
        if (number("completed", 0, 1000000, k) && k > 0)
            switches_.Arm(Fault{RequestKind::Page, Client::Any, Effect::Completed, k, 0});
    }
    // The parameter may be repeated; a wrong one does not stop the later ones from being armed.
    for (std::size_t i = 0; i < req.get_param_value_count("fault"); ++i) {
        auto fault = ParseFault(req.get_param_value("fault", i));
        if (fault) switches_.Arm(*fault);
        else error = "fault: not KIND:EFFECT[:COUNT[:SECONDS]]";
    }
    // Any value but exactly "0" turns the short title on, "no" included.
    if (req.has_param("short-title")) switches_.SetShortResetTitle(req.get_param_value("short-title") != "0");
    if (req.has_param("outage-after-reset")) {
        int s = 0;
        if (number("outage-after-reset", 1, 3600, s)) switches_.RequestOutageAfterReset(s);
    }
    if (req.has_param("outage")) {
        int s = 0;
        if (number("outage", 1, 3600, s)) switches_.RequestOutage(s);
    }
    if (!error.empty()) {
        res.status = 400;
        res.set_content(error + "\n" + GatewayUsage(), "text/plain");
        return;
    }
    res.set_content("ok\n" + switches_.Describe(), "text/plain");
}

void GatewayService::Reset(const httplib::Request& req, httplib::Response& res) {
    if (req.path != "/") {
        res.status = 404;
        res.set_content(ErrorPage(404, "Not Found"), kHtml);
        return;
    }
    // Shared with the provider below, which runs after this function has returned. The title is
    // fixed here, so a switch changed later does not alter a page already under way.
    auto page = std::make_shared<std::string>(ResetPage(switches_.ShortResetTitle()));
    // An outage armed for "after the next reset page" begins as this page goes
    // out: the listener is closed before the page's last bytes are sent, so the
    // request that follows them is refused, however quickly it comes.
    res.set_content_provider(
        page->size(), kHtml,
        [this, page](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            // True for the call that covers the page's end: with 1,000 bytes, offset 0 and length
            // 1,000 trigger it at once.
            if (offset + length >= page->size()) switches_.ResetPageGoingOut();
            sink.write(page->data() + offset, length);
            return true;
        });
}

void GatewayService::Gateway(const DemoCentre& centre, const httplib::Request& req, httplib::Response& res,
                             const std::string& client) {
    const std::string& path = req.path;
    if (path == "/cgi-bin/edg" && req.get_param_value("m") == "VIEWBROWSE") {
        return BrowsePage(centre, req, res, client, true);
    }
    // The size test keeps out an empty name: "/imswww-usr/browse/.jpg" ends as a 404 below.
    if (path.rfind(kImagePrefix, 0) == 0 && EndsWith(path, ".jpg") && path.size() > kImagePrefix.size() + 4) {
        return Image(path.substr(kImagePrefix.size(), path.size() - kImagePrefix.size() - 4), req, res, client);
    }
    if (path == "/" || path == centre.welcomePath || path.find("imswelcome") != std::string::npos) {
        // Combines the host name the client used with the port the gateway listens on, not the
        // port in the Host header.
        return res.set_content(WelcomePage(centre, HostWithoutPort(req.get_header_value("Host")) + ":" +
                                                      std::to_string(port_.load()),
                                           settings_.demoScenes),
                               kHtml);
    }
    res.status = 404;
    res.set_content(ErrorPage(404, "Not Found"), kHtml);
}

// The checks run in a fixed order: an unknown granule gives 404 even without credentials, then
// missing credentials give 401, and only then is a fault looked up. A sign-in round trip therefore
// leaves the armed faults alone.
void GatewayService::BrowsePage(const DemoCentre& centre, const httplib::Request& req, httplib::Response& res,
                                const std::string& client, bool checkCredentials) {
    const std::string granule = req.get_param_value("granule");
    if (!IsGranuleId(granule)) {
        res.status = 404;
        res.set_content(ErrorPage(404, "No such granule"), kHtml);
        return;
    }
    if (checkCredentials && !Authorised(req)) {
        res.status = 401;
        // A browser needs this challenge to ask for a password and repeat the request.
        res.set_header("WWW-Authenticate", "Basic realm=\"EOS Data Gateway\"");
        res.set_content(SignInPage(centre), kHtml);
        return;
    }
    auto fault = checkCredentials ? switches_.Take(RequestKind::Page, client == "browser" ? Client::Browser
                                                                                         : Client::Fetcher)
                                  : std::nullopt;
    if (!fault) return res.set_content(BrowseProductPage(centre, granule), kHtml);
    switch (fault->effect) {
    case Effect::Completed:
        return res.set_content(BrowseCompletedPage(), kHtml);
    case Effect::Huge:
        return res.set_content(HugePage(centre, granule), kHtml);
    case Effect::Comments:
        return res.set_content(CommentedPage(centre, granule), kHtml);
    case Effect::NotJpeg:  // a page without an image line
        return res.set_content(ErrorPage(200, "No browse image for this granule"), kHtml);
    case Effect::Truncated: {
        std::string page = BrowseProductPage(centre, granule);
        // The length sent matches the shortened text, so the client sees a complete answer that
        // merely lacks the image line, unlike Effect::Reset.
        return res.set_content(page.substr(0, page.find("<IMG SRC =")), kHtml);
    }
    default:
        return ApplyBodyFault(static_cast<int>(fault->effect), fault->seconds, BrowseProductPage(centre, granule),
                              kHtml, req, res);
    }
}

void GatewayService::Image(const std::string& granule, const httplib::Request& req, httplib::Response& res,
                           const std::string& client) {
    if (!IsGranuleId(granule)) {
        res.status = 404;
        res.set_content(ErrorPage(404, "No such image"), kHtml);
        return;
    }
    auto jpeg = SceneJpeg(granule);
    auto fault = switches_.Take(RequestKind::Image, client == "browser" ? Client::Browser : Client::Fetcher);
    if (!fault) return res.set_content(*jpeg, "image/jpeg");
    switch (fault->effect) {
    case Effect::Completed:
        return res.set_content(BrowseCompletedPage(), kHtml);
    case Effect::Truncated:
        // Half the bytes, rounded down, as a complete HTTP answer: 1,001 bytes become 500, and
        // only the JPEG data itself shows the cut.
        return res.set_content(jpeg->substr(0, jpeg->size() / 2), "image/jpeg");
    case Effect::NotJpeg:
        // The status stays 200, so only the content type and the body tell that this is no image.
        return res.set_content(ErrorPage(200, "Image not available"), kHtml);
    case Effect::Huge: {
        // A 50 MB answer that begins like the image and goes on with zeros.
        std::string big = *jpeg;
        big.resize(kHugeAnswerBytes, '\0');
        return res.set_content(big, "image/jpeg");
    }
    default:
        return ApplyBodyFault(static_cast<int>(fault->effect), fault->seconds, *jpeg, "image/jpeg", req, res);
    }
}

// `body` and `type` are what would have been sent without a fault, which lets pages and images
// share this code. The effect arrives as an int and is cast back to the enum on entry.
void GatewayService::ApplyBodyFault(int effectNumber, int seconds, const std::string& body, const std::string& type,
                                    const httplib::Request& req, httplib::Response& res) {
    const auto effect = static_cast<Effect>(effectNumber);
    switch (effect) {
    case Effect::Status500:
        res.status = 500;
        res.set_content(ErrorPage(500, "Internal Server Error"), kHtml);
        return;
    case Effect::Status404:
        res.status = 404;
        res.set_content(ErrorPage(404, "Not Found"), kHtml);
        return;
    case Effect::RedirectHost:
        res.status = 302;
        // target carries the query too, so the far end is asked for the same granule.
        res.set_header("Location", Address(kElsewhereHost) + req.target);
        res.set_content(ErrorPage(302, "Found"), kHtml);
        return;
    case Effect::RedirectScheme:
        res.status = 302;
        res.set_header("Location", "file:///etc/hostname");
        res.set_content(ErrorPage(302, "Found"), kHtml);
        return;
    case Effect::TrailingBytes:
        res.set_content(body + kTrailingBytes, type);
        return;
    case Effect::Reset: {
        // The provider runs after the caller's `body` may be gone, so it keeps a copy. The full
        // size is announced though only half is sent.
        auto copy = std::make_shared<std::string>(body);
        res.set_content_provider(copy->size(), type,
                                 [copy](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                     const std::size_t half = copy->size() / 2;
                                     // Starts from `offset`, so a repeated call never sends more
                                     // than the first half.
                                     if (offset < half) sink.write(copy->data() + offset, half - offset);
                                     return false;  // the connection drops mid-body
                                 });
        return;
    }
    case Effect::Stall: {
        // Gives the announced length only; none of it is sent.
        auto copy = std::make_shared<std::string>(body);
        res.set_content_provider(copy->size(), type,
                                 [this, seconds](std::size_t, std::size_t, httplib::DataSink&) {
                                     const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
                                     // Waits in steps of 50 ms so that SetStopping(true) frees the
                                     // thread soon instead of after the full `seconds`.
                                     while (!stopping_ && std::chrono::steady_clock::now() < until)
                                         std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                     return false;
                                 });
        return;
    }
    default:
        // Effects without a case end here with the normal body, such as Comments armed for an
        // image.
        res.set_content(body, type);
        return;
    }
}

void GatewayService::Listing(const httplib::Request& req, httplib::Response& res) {
    ListingRequest r;
    // No centre given means EDC; a name that is given but unknown is a 404.
    r.centre = FindCentre(req.has_param("centre") ? req.get_param_value("centre") : "EDC");
    if (!r.centre) {
        res.status = 404;
        res.set_content(ErrorPage(404, "No such data centre"), kHtml);
        return;
    }
    if (req.has_param("version")) r.version = req.get_param_value("version");
    int scenes = settings_.demoScenes;
    if (req.has_param("scenes")) {
        try {
            // Text that is no number keeps the configured count. Unlike in Control, trailing text
            // is ignored: "12abc" gives 12.
            scenes = std::stoi(req.get_param_value("scenes"));
        } catch (...) {
        }
    }
    r.scenes = MakeScenes(scenes);
    r.lfOnly = req.get_param_value("lf") == "1";
    // Uses the chosen centre's host, not the requested one, so a listing fetched under another
    // name still points to its centre.
    r.hostPort = std::string(r.centre->host) + ":" + std::to_string(port_.load());
    res.set_content(ListingHtml(r), kHtml);
}

} // namespace demo

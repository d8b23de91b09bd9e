/*
 * Turns the gateway's command line into a GatewayOptions, or into an error text for the user.
 * ParseGatewayOptions walks the arguments once, storing each value as it comes, and checks the
 * rules that span several options only after the walk, so the order of options does not matter to
 * them. Fault descriptions go through ParseFault, which cuts them up with Split and reads their
 * numbers with ToInt, the same range-checked reader the numeric options use.
 */
#include "GatewayOptions.h"

#include <charconv>

#include "DemoCentres.h"
#include "SceneCatalog.h"

namespace demo {

namespace {

// Accepts a number only if the whole text is one: "12" passes, while "", "12x", "+5" and " 5"
// fail, since from_chars skips neither blanks nor a plus sign. A number too large for int fails
// through ec. On failure value keeps what it had, so a default survives.
bool ToInt(const std::string& text, int& value, int low, int high) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < low || v > high) return false;
    value = v;
    return true;
}

// Keeps empty parts, so n separators give n + 1 parts: "page:" yields "page" and "", and an empty
// text yields one empty part.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + 1;
    }
    return parts;
}

} // namespace

// Reads KIND:EFFECT[:COUNT[:SECONDS]], where the kind sets both the request kind and the client it
// applies to. "browser-image:stall:3:10" gives Image, Browser, a count of 3 and 10 seconds;
// without the last two parts the count stays at Fault's own default and the seconds are 60. A bad
// part refuses the whole text.
std::optional<Fault> ParseFault(const std::string& text) {
    auto parts = Split(text, ':');
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    Fault f;
    const std::string& kind = parts[0];
    if (kind == "page") { f.kind = RequestKind::Page; f.client = Client::Fetcher; }
    else if (kind == "image") { f.kind = RequestKind::Image; f.client = Client::Fetcher; }
    else if (kind == "browser-page") { f.kind = RequestKind::Page; f.client = Client::Browser; }
    else if (kind == "browser-image") { f.kind = RequestKind::Image; f.client = Client::Browser; }
    else if (kind == "any-page") { f.kind = RequestKind::Page; f.client = Client::Any; }
    else if (kind == "any-image") { f.kind = RequestKind::Image; f.client = Client::Any; }
    else return std::nullopt;
    auto effect = EffectByName(parts[1]);
    if (!effect) return std::nullopt;
    f.effect = *effect;
    f.seconds = 60;
    // A count of 0 is refused, while 0 seconds is allowed. An empty part fails too, so a trailing
    // ':' is not read as "use the default".
    if (parts.size() >= 3 && !ToInt(parts[2], f.count, 1, 1000000)) return std::nullopt;
    if (parts.size() == 4 && !ToInt(parts[3], f.seconds, 0, 3600)) return std::nullopt;
    return f;
}

// The text is kept by hand: a new option, fault kind or default has to be changed here as well as
// in the parsing code.
std::string GatewayUsage() {
    return "usage: demo-gateway [--port N] [--port-file FILE] [--user NAME] [--password TEXT] [--log FILE]\n"
           "                    [--log-cookies] [--stac-login] [--login-user NAME] [--login-password TEXT]\n"
           "                    [--completed K] [--short-title] [--outage-after-reset S] [--fault FAULT]...\n"
           "       demo-gateway --write-listing FILE --port N [--centre NAME] [--version V] [--scenes N]\n"
           "                    [--lf] [--grey-every N] [--manifest FILE]\n"
           "\n"
           "Serves a stand-in EOS Data Gateway on 127.0.0.1 under *.localhost names:\n"
           "  imswelcome (ASF), edcimswww (EDC), www.nasaweb (EOSDIS), delenn (GSFC),\n"
           "  redhook.larc (LARC), nsidc (NSIDC), ims.dlr (DLR, listings only) .localhost:PORT,\n"
           "  the reset page on landsat7.localhost:PORT and the switches on\n"
           "  http://control.localhost:PORT/_control?...\n"
           "Browse-product pages need HTTP Basic credentials (default demo/demo).\n"
           "A STAC API answers on any of these hosts at /stac: POST /stac/search pages\n"
           "  through the --scenes demo scenes (8 by default) by next links, each item\n"
           "  with a browse and a thumbnail JPEG.\n"
           "A second STAC catalogue in the shapes of NASA's CMR-STAC answers at /cmr-stac:\n"
           "  its provider's API is /cmr-stac/DEMOCLOUD (collection demo-cmr), its browse\n"
           "  images are on data.localhost:PORT.\n"
           "\n"
           "  --log-cookies           add each request's Cookie header to the log's lines\n"
           "  --stac-login            data.localhost serves only after an Earthdata-Login-like\n"
           "                          round trip through urs.localhost:PORT (Basic credentials\n"
           "                          there, a session cookie back on data.localhost)\n"
           "  --login-user NAME, --login-password TEXT\n"
           "                          the credentials urs.localhost takes (default demo/demo)\n"
           "\n"
           "  --completed K           the next K browse-product pages are \"Browse Completed\"\n"
           "  --short-title           the reset page carries the short title\n"
           "  --outage-after-reset S  stop listening for S seconds after the next reset page\n"
           "  --fault KIND:EFFECT[:COUNT[:SECONDS]]\n"
           "      KIND: page, image (the fetcher's), browser-page, browser-image, any-page, any-image\n"
           "      EFFECT: completed, reset, stall, 500, 404, huge, truncated, not-jpeg,\n"
           "              redirect-host, redirect-scheme, trailing-bytes,\n"
           "              comments (pages only: 700 KB of empty comments before the title)\n"
           "Control page parameters: completed=K, fault=FAULT, outage=S, outage-after-reset=S,\n"
           "  short-title=0|1, clear=1; the answer lists the armed switches.\n";
}

// Stops at the first bad argument with nullopt and the reason in error, which stays untouched on
// success. A repeated option overwrites its earlier value, except that --fault and --completed add
// to the list of faults in the order given.
std::optional<GatewayOptions> ParseGatewayOptions(const std::vector<std::string>& args, std::string& error) {
    GatewayOptions o;
    bool portGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i past the value, so the loop does not take it for an option. The reference a
        // stays bound to the option itself, so messages still name it afterwards. The next
        // argument is taken as it stands, even if it begins with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto number = [&](int& out, int low, int high) {
            std::string text;
            if (!value(text)) return false;
            if (!ToInt(text, out, low, high)) {
                error = a + ": not a number from " + std::to_string(low) + " to " + std::to_string(high) + ": " + text;
                return false;
            }
            return true;
        };
        bool ok = true;
        // Parsing goes on after --help, so a bad argument later in the line still ends in an
        // error.
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--port") { ok = number(o.port, 0, 65535); portGiven = true; }
        else if (a == "--port-file") ok = value(o.portFile);
        else if (a == "--user") ok = value(o.user);
        else if (a == "--password") ok = value(o.password);
        else if (a == "--log") ok = value(o.logFile);
        else if (a == "--log-cookies") o.logCookies = true;
        else if (a == "--stac-login") o.stacLogin = true;
        else if (a == "--login-user") ok = value(o.loginUser);
        else if (a == "--login-password") ok = value(o.loginPassword);
        else if (a == "--write-listing") ok = value(o.writeListing);
        else if (a == "--manifest") ok = value(o.manifest);
        else if (a == "--centre") ok = value(o.centre);
        else if (a == "--version") ok = value(o.version);
        else if (a == "--scenes") ok = number(o.scenes, 0, kMaxScenes);
        else if (a == "--lf") o.lfOnly = true;
        else if (a == "--grey-every") ok = number(o.greyEvery, 0, kMaxScenes);
        else if (a == "--short-title") o.shortTitle = true;
        else if (a == "--outage-after-reset") ok = number(o.outageAfterReset, 1, 3600);
        else if (a == "--completed") {
            int k = 0;
            ok = number(k, 0, 1000000);
            // Shorthand for a page fault that hits any client: --completed 3 adds one entry with a
            // count of 3, and --completed 0 adds none.
            if (ok && k > 0) o.faults.push_back(Fault{RequestKind::Page, Client::Any, Effect::Completed, k, 0});
        } else if (a == "--fault") {
            std::string text;
            ok = value(text);
            if (ok) {
                auto f = ParseFault(text);
                if (!f) {
                    error = "--fault: not KIND:EFFECT[:COUNT[:SECONDS]]: " + text;
                    ok = false;
                } else {
                    o.faults.push_back(*f);
                }
            }
        } else {
            error = "unknown option: " + a;
            ok = false;
        }
        if (!ok) return std::nullopt;
    }
    // HTTP Basic joins name and password with ':' and the first one ends the name, so a name
    // holding a colon could never be matched. Passwords may contain it.
    if (o.user.find(':') != std::string::npos) {
        error = "--user must not contain ':'";
        return std::nullopt;
    }
    if (o.loginUser.empty() || o.loginUser.find(':') != std::string::npos) {
        error = "--login-user must not be empty nor contain ':'";
        return std::nullopt;
    }
    // The centre and port rules apply only when a listing is to be written; a serving gateway
    // skips them.
    if (!o.writeListing.empty()) {
        if (!FindCentre(o.centre)) {
            error = "--centre: one of ASF, DLR, EDC, EOSDIS, GSFC, LARC, NSIDC: " + o.centre;
            return std::nullopt;
        }
        // portGiven tells a port the user named from the default in o.port. Port 0 is valid for
        // serving but names no port that a listing could refer to.
        if (!portGiven || o.port == 0) {
            error = "--write-listing needs the --port the gateway listens on";
            return std::nullopt;
        }
    }
    return o;
}

} // namespace demo

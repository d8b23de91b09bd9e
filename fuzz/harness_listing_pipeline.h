/*
 * Puts one input through the listing rules twice, first with the functions that work on bytes
 * alone and then with the steps that use files, settings and a window, and compares both with
 * results worked out here beforehand. The model goes from the listing to the normalised text, the
 * text split into tags, the links and last the image names, each derived from the one before. The
 * steps must run in the order intake, links, names, because each reads what the one before left in
 * the state and in the working folder. A stage marker records how far they came, so that a thrown
 * step error can be judged against the model. The temporary folders, the seal and the stored
 * credentials are shared by all inputs, while state, channels, window and loop are made anew for
 * each.
 */
#pragma once
// Arbitrary bytes as the saved gateway listing of a working folder, taken
// through the intake, the link extraction and the image naming, with the
// outcome of every step checked against a model of the listing rules.
//
// Input: byte 0 chooses the set-up, the rest is the listing's body.
//   bits 0-2  framing: 0/1 the body alone; 2..7 a first line of a data centre
//             and a version line around the body (EDC 3.6.2 CR LF, DLR 3.1.1
//             LF, ASF 3.2.1 CR LF, EDC 3.6 LF, LARC 3.6.1 CR LF, JPL 3.1.1 CR LF)
//   bit 3     credentials stored for every data centre
//   bit 4     a "lastfile" holding the resume index 3
//   bits 5-6  the To box: "", "100", "2", "abc"
//   bit 7     the From box: "", "2.5"
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "harness_common.h"
#include "listing/BrowseLinks.h"
#include "listing/ImageNaming.h"
#include "listing/ListingContext.h"
#include "listing/ListingFacts.h"
#include "listing/ListingIntake.h"
#include "listing/ListingRead.h"
#include "listing/TagSplitter.h"
#include "state/DownloadState.h"
#include "state/FileChannels.h"
#include "state/HostsConfig.h"
#include "state/PasswordSeal.h"
#include "state/RunEnding.h"
#include "state/SettingsStore.h"
#include "state/StepError.h"
#include "support/FakeEventLoop.h"
#include "support/FakeWindow.h"
#include "support/MemorySettings.h"
#include "support/TempDir.h"

namespace sg::fuzz {
namespace listing_model {

inline constexpr const char* kUser = "fuzzuser";
// Holds a blank, a colon and an at sign, which would break the login part of a link if they went
// in unencoded. A change here or to the user name needs the same change in the encoded form below.
inline constexpr const char* kPassword = "pa ss:w@rd";
// kUser and kPassword as they stand in a link: percent-encoded.
inline constexpr const char* kUserInfo = "fuzzuser:pa%20ss%3Aw%40rd";
// Used to build the framing's version line and also to find version lines in the model, so the two
// cannot drift apart.
inline constexpr const char* kVersionText = "Created by EOS Data Gateway version";
// The order matters: an index here is the position in the server list that the model compares with
// the window. Index 8 stands for no centre found and has no stored login.
inline constexpr const char* kCentres[] = {"ASF", "DLR", "EDC", "EOSDIS", "GSFC",
                                           "JPL", "LARC", "NSIDC", "undetermined"};

struct Framing {
    const char* firstLine;
    const char* lineEnd;
    const char* version;
};

// Takes a choice from 0 to 7, which the caller ensures by masking three bits. Choices 0 and 1 give
// nullptr and 2 gives the first entry, hence the subtraction of 2.
inline const Framing* FramingFor(unsigned choice) {
    static const Framing framings[] = {
        {"<!-- saved from url=(0042)http://edcimswww.cr.usgs.gov/ -->", "\r\n", "3.6.2"},
        {"<!-- saved from url=(0036)https://ims.dfd.dlr.de:8443/ -->", "\n", "3.1.1"},
        {"<!-- saved from url=(0041)http://imswelcome.asf.alaska.edu:8000/ -->", "\r\n", "3.2.1"},
        {"<!-- saved from url=(0042)http://edcimswww.cr.usgs.gov/ -->", "\n", "3.6"},
        {"<!-- saved from url=(0030)http://redhook.larc.nasa.gov/ -->", "\r\n", "3.6.1"},
        {"<!-- saved from url=(0025)http://ims.jpl.nasa.gov/ -->", "\r\n", "3.1.1"},
    };
    return choice < 2 ? nullptr : &framings[choice - 2];
}

// The data centre recognised on a first line: position in the server list.
inline int Detect(std::string_view firstLine, const sg::HostsConfig& hosts) {
    struct Test {
        int position;
        const char* word;  // nullptr: the configured gateway host
    };
    // The first match wins, so the order is part of the rule: a line holding both "jpl" and "larc"
    // gives position 5, not 6. The configured GSFC host is tried last.
    static const Test order[] = {{2, nullptr}, {0, nullptr}, {1, nullptr}, {5, "jpl"},
                                 {6, "larc"},  {3, "nasaweb"}, {7, "nsidc"}, {4, nullptr}};
    for (const Test& t : order) {
        const std::string text = t.word ? std::string(t.word) : hosts.Gateway(kCentres[t.position]);
        // A centre without a configured host is passed over, so an empty text never counts as
        // found.
        if (!text.empty() && Has(firstLine, text)) return t.position;
    }
    return 8;
}

// JPL and the undetermined centre have no key of their own and give back the value passed in as
// before; the pipeline passes an empty text, so both end with an empty key.
inline std::string HostKeyOf(const std::string& centre, const std::string& before) {
    static const std::pair<const char*, const char*> keys[] = {
        {"ASF", "imswelcome"}, {"DLR", "ims"},     {"EDC", "edc"},     {"GSFC", "delenn"},
        {"EOSDIS", "www"},     {"NSIDC", "nsidc"}, {"LARC", "redhook"}};
    for (const auto& k : keys) {
        if (centre == k.first) return k.second;
    }
    return before;
}

// Whether the login may go into `link`: a link made only of the printable
// bytes but the backslash, whose text up to the first "/", "?" or "#" after the
// scheme reads, in lower case and with the port's leading zeros and a default
// port dropped, as the gateway host does.
inline bool OnGatewayModel(const std::string& link, const std::string& gateway, const std::string& scheme) {
    if (gateway.empty()) return false;
    for (const char c : link) {
        // Bytes from 0x80 up are refused whether char is signed or not: as negative values they
        // fall below the blank, as positive ones they lie above the tilde.
        if (c <= ' ' || c > '~' || c == '\\') return false;
    }
    auto lower = [](std::string t) {
        for (char& c : t) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return t;
    };
    if (lower(link.substr(0, scheme.size())) != scheme) return false;
    const std::string rest = link.substr(scheme.size());
    const std::string defaultPort = scheme == "https://" ? "443" : "80";
    // "host" or "host:port" as "host:port", or "" when it is no such text.
    auto normal = [&](const std::string& authority) -> std::string {
        const std::size_t colon = authority.find(':');
        const std::string host = lower(authority.substr(0, colon));
        if (host.empty() || host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789.-") != std::string::npos)
            return "";
        if (colon == std::string::npos) return host + ":" + defaultPort;
        std::string port = authority.substr(colon + 1);
        // The limit of five digits keeps std::stoi below from overflowing. It counts leading zeros
        // too: "00080" is taken as 80, "000080" is refused.
        if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return "";
        if (std::stoi(port) == 0 || std::stoi(port) > 65535) return "";
        return host + ":" + std::to_string(std::stoi(port));
    };
    const std::string own = normal(rest.substr(0, rest.find_first_of("/?#")));
    // The test for empty is needed because two unusable authorities would both normalise to the
    // empty text and compare as equal.
    return !own.empty() && own == normal(gateway);
}

// Turns a date and time into a file name. "12 Mar 2001, 10:45:30" becomes "12 Mar 01, 10:45:30" by
// the years, "120301, 10:45:30" by the months, "120301, 104530" by the colons and "120301_104530"
// by the comma, then gets ".jpg". Text that fits no pattern is still cut and used.
inline std::string ImageName(std::string text) {
    static const char* years[] = {"1999", "2000", "2001", "2002", "2003", "2004", "2005"};
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (const char* y : years) text = Replaced(text, y, std::string(y + 2));
    for (int i = 0; i < 12; ++i) {
        const std::string number = (i < 9 ? "0" : "") + std::to_string(i + 1);
        // The blanks around the month are part of the match and vanish with it, so day, month and
        // year close up into one run of digits.
        text = Replaced(text, std::string(" ") + months[i] + " ", number);
    }
    text = Replaced(text, ":", "");
    text = Replaced(text, ", ", "_");
    // Thirteen characters are six of date, the underscore and six of time. A shorter text is kept
    // as it is, and an empty one gives just ".jpg".
    return text.substr(0, 13) + ".jpg";
}

// The names of "temp.txt" by the rule of a known version; nullopt when the
// reading runs past the end (or there are more names than a 16-bit count).
inline std::optional<std::vector<std::string>> ImageNames(const std::vector<std::string_view>& lines,
                                                          const std::string& version) {
    std::string marker;
    std::size_t distance = 0;
    // The version decides both the marker and how many lines below it the name stands. The caller
    // has already ruled out unknown versions, so the other branch serves 3.1.1 and 3.2.1.
    if (version == "3.6.2" || version == "3.6.1" || version == "3.6") {
        marker = ">Sample<";
        distance = 2;
    } else {
        marker = "Request Sample Image";
        distance = 4;
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (!Has(lines[i], marker) || Has(lines[i], "item-ftp-grey.gif")) continue;
        if (i + distance >= lines.size()) return std::nullopt;
        i += distance;
        names.push_back(ImageName(Replaced(Replaced(lines[i], "<td>", ""), "</td>", "")));
        if (names.size() > 32767) return std::nullopt;
    }
    return names;
}

// The names made distinct: a name an earlier item holds gets "-<index>" before
// its ".jpg" (every rule name ends so), again until no earlier item holds it.
// Returns the indexes so renamed.
inline std::vector<int> Distinct(std::vector<std::string>& names) {
    std::vector<int> renamed;
    std::set<std::string> earlier;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (earlier.count(names[i]) != 0) {
            renamed.push_back(static_cast<int>(i + 1));
            // One suffix may not be enough. For "a.jpg", "a-3.jpg", "a.jpg" the third item first
            // becomes "a-3.jpg", which the second holds, and then "a-3-3.jpg". The recorded index
            // counts from 1.
            do {
                names[i] = names[i].substr(0, names[i].size() - 4) + "-" + std::to_string(i + 1) + ".jpg";
            } while (earlier.count(names[i]) != 0);
        }
        // The final name goes in, not the one first read, so later items are also kept apart from
        // names made by renaming.
        earlier.insert(names[i]);
    }
    return renamed;
}

// The channels read and write through buffers this small, so that inputs of a
// few hundred bytes already have line ends, long lines and large writes on and
// across the buffers' edges (the texts are the same for every buffer size).
inline constexpr std::size_t kChannelBuffer = 256;

// The match is exact: a version text with anything left over after the clean-up counts as unknown.
// Each version used by the framings is in this list.
inline bool KnownVersion(const std::string& v) {
    return v == "3.6.2" || v == "3.6.1" || v == "3.6" || v == "3.1.1" || v == "3.2.1";
}

// Whole values are shown without a fraction, and 2.5 is the sole fraction the boxes are given
// here. Any other value gives "?", which makes the caption comparison fail instead of passing
// unnoticed.
inline std::string RealText(double value) {
    if (value == static_cast<double>(static_cast<long long>(value))) {
        return std::to_string(static_cast<long long>(value));
    }
    return value == 2.5 ? "2.5" : "?";
}

// Everything in the process that does not change from one input to the next.
struct Rig {
    sg::test::TempDir work{ScratchParent()};
    // Must stay declared before the seal, whose key path is taken from this folder: members are
    // initialised in the order of their declaration.
    sg::test::TempDir keys{ScratchParent()};
    sg::PasswordSeal seal{keys.path() / "Scenegrab.key"};
    sg::test::MemorySettings withCredentials;
    sg::HostsConfig hosts = sg::HostsConfig::Defaults();
    bool emptied = false;  // the last input ended with the working folder emptied

    Rig() {
        sg::SettingsStore store(withCredentials, seal);
        // Stops before index 8, since the undetermined centre has no login. The run must read
        // these settings through the same seal they were written with.
        for (int i = 0; i < 8; ++i) {
            store.WriteSetting(sg::kSectionUser, std::string(sg::kUserNamePrefix) + kCentres[i], kUser);
            store.WriteSetting(sg::kSectionUser, std::string(sg::kUserPasswordPrefix) + kCentres[i], kPassword);
        }
    }
};

// Built on the first call and kept until the process ends, so folders and stored logins are set up
// once and not for each input.
inline Rig& TheRig() {
    static Rig rig;
    return rig;
}

} // namespace listing_model

inline int RunListingPipeline(const std::uint8_t* data, std::size_t size) {
    using namespace listing_model;
    using sg::listing::ListingBox;
    Rig& rig = TheRig();
    const unsigned options = size > 0 ? data[0] : 0;
    // An input of no bytes acts as option byte 0 with an empty body, which is the way to an empty
    // listing without framing.
    const std::string body = size > 0 ? Bytes(data + 1, size - 1) : std::string();

    const Framing* framing = FramingFor(options & 7u);
    const bool credentials = (options & 8u) != 0;
    const bool lastFile = (options & 16u) != 0;
    static const char* toTexts[] = {"", "100", "2", "abc"};
    const std::string toText = toTexts[(options >> 5) & 3u];
    const std::string fromText = (options & 128u) ? "2.5" : "";

    std::string listing = body;
    if (framing) {
        // The version line follows the body, so it stands after any version line the fuzzed bytes
        // contain, and the last one counts.
        listing = std::string(framing->firstLine) + framing->lineEnd + body + framing->lineEnd +
                  kVersionText + " " + framing->version + "<BR>" + framing->lineEnd;
    }

    // Clears the folder only when the previous input did not reach its end. The flag is taken back
    // before anything is written, so a run that breaks off leaves it false and the next one clears
    // up.
    if (!rig.emptied) ClearFolder(rig.work.path());
    rig.emptied = false;
    rig.work.write(sg::listing::kListingFileName, listing);
    // The blanks and the line end around the index are there on purpose: the From box is later
    // expected to show a bare "3".
    if (lastFile) rig.work.write("lastfile", " 3 \r\n");

    sg::DownloadState state;
    sg::FileChannels files(kChannelBuffer);
    sg::test::FakeWindow window;
    window.texts[ListingBox::To] = toText;
    window.texts[ListingBox::From] = fromText;
    sg::test::FakeEventLoop loop;
    sg::test::MemorySettings noCredentials;
    sg::SettingsStore store(credentials ? rig.withCredentials : noCredentials, rig.seal);
    sg::listing::ListingContext ctx{state, files, window, window, window, window, store, loop, rig.hosts};

    // The model of what the steps give.
    const std::vector<std::string_view> listingLines = LineViews(listing);
    const int position = listingLines.empty() ? 8 : Detect(listingLines[0], rig.hosts);
    const std::string centre = kCentres[position];
    std::string temp0;
    for (const std::string_view line : listingLines) {
        // A line feed still inside a line becomes CR LF as well, so the normalised text can have
        // more lines than the listing; that is why it is split again below.
        AppendReplaced(temp0, line, "\n", "\r\n");
        temp0 += "\r\n";
    }
    std::string version;
    std::string caption = window.gatewayVerCaption;
    const std::vector<std::string_view> temp0Lines = LineViews(temp0);
    for (const std::string_view line : temp0Lines) {
        if (!Has(line, kVersionText)) continue;
        // Starts from the window's first caption each time instead of adding to the last result.
        // Without a version line the caption stays as it was.
        version = Replaced(Replaced(Replaced(line, kVersionText, ""), " ", ""), "<BR>", "");
        // The label shows the version once, the last line's.
        caption = std::string(window.gatewayVerCaption) + " " + version;
    }

    // A stored login counts only once a centre has been recognised; without one the run must
    // behave as if nothing were stored.
    const bool withCredentials = credentials && position != 8;
    std::string temp;
    std::string step1, step2, step3;
    for (const std::string_view line : temp0Lines) {
        step1.clear();
        // The order of the replacements matters. This pattern contains a quote, so it must run
        // before the quotes are removed. The empty cell is matched together with the line break
        // that splitting "><" puts after it, so it can only be dropped last; one at the very end
        // of a line has no break yet and stays.
        AppendReplaced(step1, line, "            href=\"", "\r\n");
        step2.clear();
        AppendReplaced(step2, step1, "\"", "");
        step3.clear();
        AppendReplaced(step3, step2, "><", ">\r\n<");
        AppendReplaced(temp, step3, "<td>\xA0</td>\r\n", "");
        temp += "\r\n";
    }
    const std::vector<std::string_view> tempLines = LineViews(temp);
    const std::string hostKey = HostKeyOf(centre, "");
    const std::string scheme = hostKey == "ims" ? "https://" : "http://";
    std::vector<std::string> urls;
    std::vector<std::string> plainLinks;
    int offGateway = 0;
    std::string dest;
    for (const std::string_view line : tempLines) {
        if (!Has(line, "VIEWBROWSE")) continue;
        const std::string bare = Replaced(Replaced(line, "<A HREF=", ""), ">", "");
        auto finish = [](const std::string& s) { return Replaced(Replaced(s, "&amp;", "&"), "Image</A", ""); };
        const std::string plain = finish(bare);
        // dest.txt gets the link without the login, even where the link kept in the state carries
        // one.
        dest += plain + "\r\n";
        plainLinks.push_back(plain);
        // JPL and the undetermined centre have no gateway host, so none of their links can take
        // the login. For JPL with stored credentials each link therefore counts as off the
        // gateway.
        const std::string gateway = position == 8 || position == 5 ? "" : rig.hosts.Gateway(centre);
        const bool onGateway = OnGatewayModel(plain, gateway, scheme);
        if (withCredentials && !onGateway) ++offGateway;
        // The login goes between scheme and host, and the scheme keeps the letter case it had in
        // the listing.
        urls.push_back(withCredentials && onGateway
                           ? plain.substr(0, scheme.size()) + kUserInfo + "@" + plain.substr(scheme.size())
                           : plain);
    }
    const bool known = KnownVersion(version);
    std::optional<std::vector<std::string>> names = known ? ImageNames(tempLines, version) : std::nullopt;
    // Changes the names in place, so from here on they are the distinct ones that both the read
    // and the steps must give.
    const std::vector<int> renamed = names ? Distinct(*names) : std::vector<int>{};

    // The listing read from its bytes, without files or a window.
    Check(sg::listing::NormalisedListing(listing) == temp0, "the normalised listing differs from the model's temp0.txt");
    Check(sg::listing::SplitIntoTags(temp0) == temp, "the split listing differs from the model's temp.txt");
    const sg::listing::ListingRead read = sg::listing::ReadListing(
        listing, rig.hosts, withCredentials ? sg::listing::ListingLogin{kUser, kPassword} : sg::listing::ListingLogin{});
    if (listingLines.empty()) {
        Check(read.error && read.error->kind == sg::listing::ListingErrorKind::EmptyListing && read.rows.empty(),
              "an empty listing was read without its error");
    } else {
        using Kind = sg::listing::ListingErrorKind;
        const std::string gateway = position == 8 || position == 5 ? "" : rig.hosts.Gateway(centre);
        Check(read.centrePosition == position && read.centre == centre, "the read found another data centre");
        Check(read.gatewayHost == gateway && read.hostKey == hostKey, "the read gives another host or host key");
        Check(read.gatewayVersion == version, "the read gives another gateway version");
        // The model collects all links while the read stops at 32767, the largest signed 16-bit
        // number, so the model's count is capped before comparing.
        const std::size_t linksTaken = std::min<std::size_t>(urls.size(), 32767);
        Check(read.linkCount == linksTaken, "the read took another number of links");
        Check(read.rows.size() >= read.linkCount && read.rows.size() >= read.nameCount &&
                  read.rows.size() == std::max(read.linkCount, read.nameCount),
              "the read has another number of rows");
        for (std::size_t i = 0; i < read.linkCount; ++i) {
            Check(read.rows[i].link == urls[i] && read.rows[i].linkWithoutLogin == plainLinks[i],
                  "a link of the read differs");
        }
        // The cases follow the order of the steps: too many links hides an unknown version, which
        // hides trouble with the names. The count of links off the gateway is not compared here,
        // as the model's covers links past the cap too.
        if (urls.size() > 32767) {
            Check(read.error && read.error->kind == Kind::TooManyLinks && read.nameCount == 0,
                  "more than 32767 links were read without their error");
        } else if (!known) {
            Check(read.offGateway == offGateway, "the read counts other links off the gateway");
            Check(read.error && read.error->kind == Kind::UnknownGatewayVersion && read.nameCount == 0,
                  "an unknown gateway version was read without its error");
        } else if (!names) {
            // The model gives the same empty result for a marker too near the end and for too many
            // names, so either error kind is accepted.
            Check(read.error && (read.error->kind == Kind::EndsAfterMarker || read.error->kind == Kind::TooManyNames),
                  "names past the end of the listing were read without their error");
        } else {
            Check(!read.error, "a listing the steps read whole gave an error");
            Check(read.offGateway == offGateway, "the read counts other links off the gateway");
            Check(read.nameCount == names->size() && read.renamedItems == renamed, "the read's names differ");
            for (std::size_t i = 0; i < read.nameCount; ++i) {
                Check(read.rows[i].image == (*names)[i], "an image name of the read differs");
            }
        }
    }

    // Moved on just before each step, so the handler below knows which step threw.
    enum class Stage { Intake, Links, Names, Done } stage = Stage::Intake;
    try {
        Check(sg::listing::IntakeFolder(ctx, rig.work.path().string()), "the intake did not find the listing");
        // An empty listing has to end in a step error, so getting here with one is a failure.
        Check(!listingLines.empty(), "the intake read a first line of an empty listing");
        Check(state.workFolder == rig.work.folder(), "the working folder lacks its closing separator");
        Check(state.listingPath == rig.work.file(sg::listing::kListingFileName), "wrong listing path");
        Check(state.temp0Path == rig.work.file("temp0.txt"), "wrong temp0.txt path");
        Check(window.serverIndex == position, "another data centre was detected");
        Check(state.gatewayHost == (position == 8 || position == 5 ? "" : rig.hosts.Gateway(centre)),
              "wrong gateway host");
        Check(state.userName == (withCredentials ? kUser : ""), "wrong user name");
        Check(state.userPassword == (withCredentials ? kPassword : ""), "wrong password");
        // Exactly one message is expected when no login is in use, be it for want of stored
        // credentials or of a recognised centre.
        Check((window.messages.size() == 1) == !withCredentials, "the credentials message is wrong");
        // The resume index from "lastfile" takes precedence over what the From box held, 2.5
        // included.
        Check(window.texts[ListingBox::From] == (lastFile ? "3" : fromText), "wrong resume index");
        Check(rig.work.read("temp0.txt") == temp0, "temp0.txt differs from the listing with CR LF line ends");
        Check(state.gatewayVersion == version, "wrong gateway version");
        Check(window.gatewayVerCaption == caption, "wrong version caption");
        Check(!files.IsOpen(1) && !files.IsOpen(2), "a channel stayed open after the intake");

        stage = Stage::Links;
        sg::listing::CreateArray(ctx, sg::listing::BoundsInBoxes(window));
        // Beyond this limit the step has to throw, so returning normally is the failure.
        Check(urls.size() <= 32767, "more than 32767 links were taken");
        Check(state.tempPath == rig.work.file("temp.txt"), "wrong temp.txt path");
        Check(rig.work.read("temp.txt") == temp, "temp.txt is not the listing split into tags");
        Check(state.hostKey == hostKey, "wrong host key");
        Check(state.itemCount >= 0 && static_cast<std::size_t>(state.itemCount) == state.browseUrls.size(),
              "ItemCount differs from the number of links");
        Check(state.browseUrls == urls, "the browse links differ");
        Check(rig.work.read("dest.txt") == dest, "dest.txt differs");
        const int count = state.itemCount;
        Check(window.status[2] == "URLs Collected: " + std::to_string(count), "wrong link count status");
        Check(!loop.pauses.empty() && loop.pauses.back() == 1500, "no pause after the count");
        std::string toAfter = toText;
        // An empty To box or one above the count becomes the count: with 5 links "100" turns into
        // "5" and "2" stays. "abc" is left standing and later counts as 0; testing for it first
        // keeps std::stoi from throwing on it.
        if (toText.empty() || (toText != "abc" && std::stoi(toText) > count)) toAfter = std::to_string(count);
        const double toIndex = toAfter == "abc" ? 0 : std::stod(toAfter);
        const std::string fromBefore = lastFile ? "3" : fromText;
        // The lower bound is not limited by the upper one: a resume index of 3 with "2" in the To
        // box and enough links gives the caption "3 of 2".
        const double fromIndex = fromBefore.empty() ? 1 : std::stod(fromBefore);
        Check(window.texts[ListingBox::To] == toAfter, "wrong To box");
        Check(window.texts[ListingBox::From] == (fromBefore.empty() ? "1" : fromBefore), "wrong From box");
        Check(state.fromIndex == fromIndex && state.toIndex == toIndex, "wrong range");
        Check(window.countCaption == RealText(fromIndex) + " of " + RealText(toIndex), "wrong range caption");
        Check(window.progressMin == 0 && window.progressMax == static_cast<float>(toIndex),
              "wrong progress bounds");
        Check(!files.IsOpen(1) && !files.IsOpen(2), "a channel stayed open after the links");

        stage = Stage::Names;
        // The naming reports trouble in two ways: an unknown version comes back as a value, while
        // names running past the end arrive as a step error in the handler below. In the first
        // case temp.txt must still be there.
        if (const std::optional<sg::listing::ListingError> error = sg::listing::NameImages(ctx)) {
            Check(!known, "a known version was refused");
            Check(error->kind == sg::listing::ListingErrorKind::UnknownGatewayVersion && error->text == "Unknown gateway version",
                  "an unknown version gave another error");
            Check(rig.work.exists("temp.txt"), "temp.txt was deleted although the naming never ran");
            stage = Stage::Done;
        } else {
        Check(known, "an unknown gateway version was accepted");
        Check(names.has_value(), "the names were collected past the end of temp.txt");
        Check(state.imageNames == *names, "the image names differ");
        Check(state.renamedItems == renamed, "other items were renamed");
        // Both counts follow the number of names, which need not be the number of links checked
        // after the step before.
        Check(state.nameCount == state.itemCount &&
                  static_cast<std::size_t>(state.itemCount) == state.imageNames.size(),
              "ItemCount and NameCount differ from the number of names");
        Check(!rig.work.exists("temp.txt"), "temp.txt was not deleted");
        stage = Stage::Done;
        }
    } catch (const sg::StepError&) {
        // Each step has one permitted reason to throw: an empty listing for the intake, too many
        // links for the link step, and names that cannot be collected under a known version for
        // the naming.
        Check(stage != Stage::Intake || listingLines.empty(), "the intake failed on a listing with a first line");
        Check(stage != Stage::Links || urls.size() > 32767, "the links failed on a listing within the limits");
        Check(stage != Stage::Names || (known && !names), "the naming failed on a listing it can name");
        Check(stage != Stage::Done, "a check failed after the run");
    }
    // Repeated outside the try block so that it also covers runs in which a step threw with a
    // channel in use.
    Check(!files.IsOpen(1) && !files.IsOpen(2), "a channel stayed open");
    const bool onlyTheirFiles =
        OnlyTheseThenEmpty(rig.work.path(), {sg::listing::kListingFileName, "temp0.txt", "temp.txt", "dest.txt", "lastfile"});
    // Set before the result is checked, because the folder has been emptied by then whatever was
    // found in it.
    rig.emptied = true;
    Check(onlyTheirFiles, "the working folder holds a file of no step");
    return 0;
}

} // namespace sg::fuzz

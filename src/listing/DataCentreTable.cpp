#include "listing/DataCentreTable.h"

#include <algorithm>
#include <array>
#include <utility>

#include "state/HostsConfig.h"
#include "state/TextValues.h"

namespace sg {
namespace {

constexpr std::array<const char*, 9> kServerNames = {
    "ASF", "DLR", "EDC", "EOSDIS", "GSFC", "JPL", "LARC", "NSIDC", "undetermined"};

// How a centre is recognised on the listing's first line: by its configured
// gateway host (with the port where it has one), or by a fixed word.
struct Detection {
    int position;
    const char* fixedText;  // nullptr: the configured gateway host
};

// Test order: the first match decides.
constexpr std::array<Detection, 8> kDetectionOrder = {{
    {2, nullptr},     // EDC
    {0, nullptr},     // ASF
    {1, nullptr},     // DLR
    {5, "jpl"},       // JPL
    {6, "larc"},      // LARC
    {3, "nasaweb"},   // EOSDIS
    {7, "nsidc"},     // NSIDC
    {4, nullptr},     // GSFC
}};

struct HostKeyRow {
    const char* name;
    const char* hostKey;
};

constexpr std::array<HostKeyRow, 7> kHostKeys = {{
    {"ASF", "imswelcome"},
    {"DLR", "ims"},
    {"EDC", "edc"},
    {"GSFC", "delenn"},
    {"EOSDIS", "www"},
    {"NSIDC", "nsidc"},
    {"LARC", "redhook"},
}};

} // namespace

const char* ServerName(int position) {
    if (position < 0 || position >= static_cast<int>(kServerNames.size())) return "";
    return kServerNames[static_cast<std::size_t>(position)];
}

int DetectDataCentre(std::string_view firstLine, const HostsConfig& hosts) {
    CentreDetector detector(hosts);
    detector.Feed(firstLine);
    return detector.Position();
}

CentreDetector::CentreDetector(const HostsConfig& hosts) {
    for (const Detection& d : kDetectionOrder) {
        std::string text = d.fixedText ? std::string(d.fixedText) : hosts.Gateway(ServerName(d.position));
        // A centre without a configured host is never detected: "**" would match every line.
        if (text.empty()) continue;
        longest_ = std::max(longest_, text.size());
        patterns_.push_back(Pattern{d.position, std::move(text)});
    }
}

void CentreDetector::Feed(std::string_view piece) {
    if (patterns_.empty() || piece.empty()) return;
    // A match that begins in the bytes kept from before and ends in this piece.
    const std::string joined = tail_ + std::string(piece.substr(0, longest_ - 1));
    for (Pattern& p : patterns_) {
        if (!p.found) p.found = joined.find(p.text) != std::string_view::npos || piece.find(p.text) != std::string_view::npos;
    }
    const std::size_t keep = longest_ - 1;
    if (piece.size() >= keep) {
        tail_.assign(piece.substr(piece.size() - keep));
    } else {
        tail_.append(piece);
        if (tail_.size() > keep) tail_.erase(0, tail_.size() - keep);
    }
}

bool CentreDetector::Decided() const { return !patterns_.empty() && patterns_.front().found; }

int CentreDetector::Position() const {
    for (const Pattern& p : patterns_) {
        if (p.found) return p.position;
    }
    return kUndeterminedPosition;
}

std::optional<std::string> HostKeyFor(std::string_view serverName) {
    for (const HostKeyRow& row : kHostKeys) {
        if (serverName == row.name) return std::string(row.hostKey);
    }
    return std::nullopt;
}

const char* LinkScheme(std::string_view hostKey) {
    return hostKey == "ims" ? "https://" : "http://";
}

} // namespace sg

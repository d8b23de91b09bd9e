#include "listing/DataCentreTable.h"

#include <algorithm>
#include <utility>

#include "state/DataCentres.h"
#include "state/HostsConfig.h"
#include "state/TextValues.h"

namespace sg::listing {

const char* ServerName(int position) {
    if (position == kUndeterminedPosition) return kUndeterminedName;
    if (position < 0 || position >= static_cast<int>(kDataCentres.size())) return "";
    return kDataCentres[static_cast<std::size_t>(position)].name;
}

int DetectDataCentre(std::string_view firstLine, const HostsConfig& hosts) {
    CentreDetector detector(hosts);
    detector.Feed(firstLine);
    return detector.Position();
}

CentreDetector::CentreDetector(const HostsConfig& hosts) {
    for (const int position : DetectionPositions()) {
        const DataCentre& centre = kDataCentres[static_cast<std::size_t>(position)];
        // How a centre is recognised: by a fixed word, or by its configured
        // gateway host (with the port where it has one).
        std::string text = centre.detectionWord ? std::string(centre.detectionWord) : hosts.Gateway(centre.name);
        // A centre without a configured host is never detected: "**" would match every line.
        if (text.empty()) continue;
        longest_ = std::max(longest_, text.size());
        patterns_.push_back(Pattern{position, std::move(text)});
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
    const DataCentre* centre = DataCentreNamed(serverName);
    if (!centre || !centre->hostKey) return std::nullopt;
    return std::string(centre->hostKey);
}

const char* LinkScheme(std::string_view hostKey) {
    return hostKey == "ims" ? "https://" : "http://";
}

} // namespace sg::listing

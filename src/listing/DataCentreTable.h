#pragma once
// The data centres of the server list cmbServer (the centres of
// state/DataCentres.h, then "undetermined"), their detection on the listing's
// first line, host keys and link scheme.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "state/DataCentres.h"

namespace sg {
struct HostsConfig;
} // namespace sg

namespace sg::listing {
// Just after the centres of state/DataCentres.h.
inline constexpr int kUndeterminedPosition = kUndeterminedIndex;

// Name shown at a position of cmbServer: a centre's name, or "undetermined"
// at kUndeterminedPosition; "" past it.
const char* ServerName(int position);

// Position of the centre whose detection pattern matches `firstLine`, tested in
// kDetectionOrder; kUndeterminedPosition when none matches.
int DetectDataCentre(std::string_view firstLine, const HostsConfig& hosts);

// The same detection over a first line given in pieces, one after the other,
// so that a very long first line (a listing with lone LF line ends is a single
// line) is never held whole. A pattern may span pieces.
class CentreDetector {
public:
    explicit CentreDetector(const HostsConfig& hosts);
    void Feed(std::string_view piece);
    // True once no later piece can change the position (the first centre in
    // test order has matched).
    bool Decided() const;
    int Position() const;

private:
    struct Pattern {
        int position;
        std::string text;
        bool found = false;
    };
    std::vector<Pattern> patterns_;  // in test order; centres without a pattern left out
    std::size_t longest_ = 0;
    std::string tail_;  // the last bytes fed, fewer than the longest pattern
};

// Host key for a name shown in cmbServer; nullopt for "JPL", "undetermined" and others.
std::optional<std::string> HostKeyFor(std::string_view serverName);

// "https://" when the host key is exactly "ims", else "http://".
const char* LinkScheme(std::string_view hostKey);

} // namespace sg::listing

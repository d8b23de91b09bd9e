#pragma once
// The data centres of the server list cmbServer (positions 0..8), their
// detection on the listing's first line, host keys and link scheme.
#include <optional>
#include <string>
#include <string_view>

namespace sg {
struct HostsConfig;

inline constexpr int kUndeterminedPosition = 8;

// Name shown at a position of cmbServer: "ASF", "DLR", "EDC", "EOSDIS", "GSFC",
// "JPL", "LARC", "NSIDC", "undetermined".
const char* ServerName(int position);

// Position of the centre whose detection pattern matches `firstLine`, tested in
// the order EDC, ASF, DLR, JPL, LARC, EOSDIS, NSIDC, GSFC; 8 when none matches.
int DetectDataCentre(std::string_view firstLine, const HostsConfig& hosts);

// Host key for a name shown in cmbServer; nullopt for "JPL", "undetermined" and others.
std::optional<std::string> HostKeyFor(std::string_view serverName);

// "https://" when the host key is exactly "ims", else "http://".
const char* LinkScheme(std::string_view hostKey);

} // namespace sg

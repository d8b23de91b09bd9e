/*
 * Reads a link into scheme, host and port and compares the three with those of the configured
 * gateway. Both sides go through ReadAuthority, so letter case or a left-out default port makes no
 * difference. Whatever cannot be read plainly gives nullopt, which OnGateway answers with false.
 * WithUserInfo makes no check of its own.
 */
#include "listing/GatewayLink.h"

#include <cctype>

namespace sg::listing {
namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The cast matters: tolower is undefined for a negative char, which a byte above 0x7F can be.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool HostCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '.' || c == '-';
}

// "host" or "host:port" with the default port `defaultPort`.
std::optional<LinkAuthority> ReadAuthority(std::string_view authority, std::string scheme, int defaultPort) {
    LinkAuthority result;
    result.scheme = std::move(scheme);
    result.port = defaultPort;
    const std::size_t colon = authority.find(':');
    // Without a colon the length is npos, which takes the whole text as the host.
    const std::string_view host = authority.substr(0, colon);
    if (host.empty()) return std::nullopt;
    for (const char c : host) {
        // An "@" stops here in "user@host"; in "user:pw@host" it lies behind the first colon,
        // where the port's digit test refuses it.
        if (!HostCharacter(c)) return std::nullopt;
    }
    result.host = Lower(host);
    if (colon != std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // Five digits give at most 99999, so the sum below cannot overflow before its range is
        // tested.
        if (port.empty() || port.size() > 5) return std::nullopt;
        int value = 0;
        for (const char c : port) {
            if (c < '0' || c > '9') return std::nullopt;
            value = value * 10 + (c - '0');
        }
        if (value == 0 || value > 65535) return std::nullopt;
        result.port = value;
    }
    return result;
}

int DefaultPort(std::string_view scheme) { return scheme == "https" ? 443 : 80; }

} // namespace

std::optional<LinkAuthority> PlainAuthority(std::string_view link) {
    for (const char c : link) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F || c == '\\') return std::nullopt;
    }
    const std::size_t mark = link.find("://");
    if (mark == std::string_view::npos) return std::nullopt;
    const std::string scheme = Lower(link.substr(0, mark));
    if (scheme != "http" && scheme != "https") return std::nullopt;
    const std::size_t start = mark + 3;
    const std::size_t end = link.find_first_of("/?#", start);
    const std::string_view authority =
        link.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return ReadAuthority(authority, scheme, DefaultPort(scheme));
}

bool OnGateway(std::string_view link, std::string_view gatewayHost, std::string_view scheme) {
    const std::optional<LinkAuthority> own = PlainAuthority(link);
    if (!own) return false;
    const std::size_t mark = scheme.find("://");
    // A scheme given without "://" is taken whole, as the length is then npos.
    const std::string gatewayScheme = Lower(scheme.substr(0, mark));
    const std::optional<LinkAuthority> gateway = ReadAuthority(gatewayHost, gatewayScheme, DefaultPort(gatewayScheme));
    return gateway && own->scheme == gateway->scheme && own->host == gateway->host && own->port == gateway->port;
}

std::string WithUserInfo(std::string_view link, std::string_view userInfo) {
    // The link must hold "://": npos + 3 would wrap round to 2 and put the login after the second
    // character.
    const std::size_t start = link.find("://") + 3;
    std::string result;
    result.reserve(link.size() + userInfo.size() + 1);
    result.append(link.substr(0, start)).append(userInfo).append("@").append(link.substr(start));
    return result;
}

} // namespace sg::listing

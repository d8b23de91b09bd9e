#include "webengine/UnreachableServer.h"

namespace sg::webengine {
namespace {

// Chromium's net error codes of a server that could not be reached.
constexpr int kTimedOut = -7;
constexpr int kNameNotResolved = -105;
constexpr int kNameResolutionFailed = -137;

} // namespace

bool ServerUnreachable(QWebEngineLoadingInfo::ErrorDomain domain, int errorCode) {
    switch (domain) {
    case QWebEngineLoadingInfo::ConnectionErrorDomain:  // -100..-199: refused, reset, unreachable, ...
    case QWebEngineLoadingInfo::DnsErrorDomain:
        return true;
    case QWebEngineLoadingInfo::HttpStatusCodeDomain:   // the server answered
        return false;
    default:
        return errorCode == kTimedOut || errorCode == kNameNotResolved ||
               errorCode == kNameResolutionFailed;
    }
}

} // namespace sg::webengine

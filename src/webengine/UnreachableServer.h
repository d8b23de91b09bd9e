#pragma once
// Whether a failed load never reached the server: the connection was refused
// or reset, the name did not resolve, the address was unreachable, the attempt
// timed out. A server that answered (any HTTP status) did not fail this way.
#include <QWebEngineLoadingInfo>

namespace sg::webengine {

bool ServerUnreachable(QWebEngineLoadingInfo::ErrorDomain domain, int errorCode);

} // namespace sg::webengine

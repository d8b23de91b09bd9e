#pragma once
// Which failed transfers got no answer from the server at all.
#include <curl/curl.h>

namespace sg::net {

// True for a transfer whose server name did not resolve, whose connection was
// refused, reset or timed out, or over which no secure connection could be set
// up, for whatever reason: the handshake failed, the certificate could not be
// verified, the trusted certificates could not be read, ...
bool GotNoAnswer(CURLcode code);

} // namespace sg::net

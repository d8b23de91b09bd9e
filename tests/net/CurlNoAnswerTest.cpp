// Which of libcurl's failures count as a server that never answered: those
// before any answer could come, the whole secure-connection family among them.
#include <gtest/gtest.h>

#include <curl/curl.h>

#include "net/CurlNoAnswer.h"

namespace {

// The two tests pin GotNoAnswer from opposite sides with lists of CURLcode values: this one needs
// true for each code, the next needs false. A code that changes sides in GotNoAnswer has to move
// between the lists as well.
TEST(CurlNoAnswer, NoConnectionAndNoSecureConnectionAreNoAnswer) {
    for (const CURLcode code :
         {CURLE_COULDNT_RESOLVE_HOST, CURLE_COULDNT_RESOLVE_PROXY, CURLE_COULDNT_CONNECT, CURLE_OPERATION_TIMEDOUT,
          CURLE_SEND_ERROR, CURLE_RECV_ERROR, CURLE_SSL_CONNECT_ERROR, CURLE_SSL_ENGINE_NOTFOUND,
          CURLE_SSL_ENGINE_SETFAILED, CURLE_SSL_CERTPROBLEM, CURLE_SSL_CIPHER, CURLE_PEER_FAILED_VERIFICATION,
          CURLE_USE_SSL_FAILED, CURLE_SSL_ENGINE_INITFAILED, CURLE_SSL_CACERT_BADFILE, CURLE_SSL_SHUTDOWN_FAILED,
          CURLE_SSL_CRL_BADFILE, CURLE_SSL_ISSUER_ERROR, CURLE_SSL_PINNEDPUBKEYNOTMATCH,
          CURLE_SSL_INVALIDCERTSTATUS, CURLE_SSL_CLIENTCERT, CURLE_QUIC_CONNECT_ERROR}) {
        // EXPECT keeps the loop going after a mismatch, and the streamed number and text tell
        // which code failed, since they all share this line.
        EXPECT_TRUE(sg::net::GotNoAnswer(code)) << code << " " << curl_easy_strerror(code);
    }
}

TEST(CurlNoAnswer, FailuresAfterAnAnswerOrOfTheCallerAreNot) {
    // Success must not count as silence, hence CURLE_OK. CURLE_GOT_NOTHING, a connection closed
    // without a byte, belongs here too, while CURLE_OPERATION_TIMEDOUT is in the first list.
    for (const CURLcode code :
         {CURLE_OK, CURLE_UNSUPPORTED_PROTOCOL, CURLE_URL_MALFORMAT, CURLE_HTTP_RETURNED_ERROR, CURLE_WRITE_ERROR,
          CURLE_TOO_MANY_REDIRECTS, CURLE_ABORTED_BY_CALLBACK, CURLE_FILESIZE_EXCEEDED, CURLE_GOT_NOTHING,
          CURLE_LOGIN_DENIED, CURLE_AUTH_ERROR, CURLE_OUT_OF_MEMORY, CURLE_BAD_CONTENT_ENCODING}) {
        EXPECT_FALSE(sg::net::GotNoAnswer(code)) << code << " " << curl_easy_strerror(code);
    }
}

} // namespace

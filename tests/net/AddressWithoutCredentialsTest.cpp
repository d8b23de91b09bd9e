#include <gtest/gtest.h>

#include "net/CurlFetcher.h"

namespace {

TEST(AddressWithoutCredentials, RemovesUserNameAndPasswordOnly) {
    const struct {
        const char* address;
        const char* shown;
    } cases[] = {
        {"http://u:p@edc.gw.test/q?m=VIEWBROWSE&i=1", "http://edc.gw.test/q?m=VIEWBROWSE&i=1"},
        {"https://user@ims.gw.test:8443/x", "https://ims.gw.test:8443/x"},
        {"http://a@b:p%40ss@host/path@here", "http://host/path@here"},
        {"http://host/path?mail=a@b", "http://host/path?mail=a@b"},
        {"http://host", "http://host"},
        {"u:secret@host/x", "host/x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::AddressWithoutCredentials(c.address), c.shown) << c.address;
    }
}

} // namespace

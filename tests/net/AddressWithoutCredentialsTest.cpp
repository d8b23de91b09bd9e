/*
 * Checks that logins are taken out of what may be shown: first from a single address, then from a
 * message that can hold several addresses and the bare password. Both tests run a table of inputs
 * against the exact text expected.
 */
#include <gtest/gtest.h>

#include "net/CurlFetcher.h"

namespace {

// The login ends at the last @ before the path, so "a@b:p%40ss@host/path@here" leaves
// "host/path@here". An @ in a path or query stays, and an address without a scheme is handled too.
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

namespace {

// The password is also masked outside addresses, with eight asterisks; an empty password masks
// nothing.
TEST(TextWithoutCredentials, RemovesTheCredentialsOfEveryAddressAndMasksThePassword) {
    const struct {
        const char* text;
        const char* password;
        const char* shown;
    } cases[] = {
        {"Fetching http://u:pw@h/a failed: http://u:pw@h/b answered HTTP 404", "pw",
         "Fetching http://h/a failed: http://h/b answered HTTP 404"},
        {"\"https://alice@ims.test:8443/x\" refused", "", "\"https://ims.test:8443/x\" refused"},
        {"the password s3cret leaked", "s3cret", "the password ******** leaked"},
        {"mail me at http://host/?to=a@b", "", "mail me at http://host/?to=a@b"},
        {"no address here", "x-not-there", "no address here"},
        {"", "pw", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::TextWithoutCredentials(c.text, c.password), c.shown) << c.text;
    }
}

} // namespace

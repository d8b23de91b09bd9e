#include <gtest/gtest.h>

#include "download/AddressWithoutCredentials.h"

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
        EXPECT_EQ(sg::download::AddressWithoutCredentials(c.address), c.shown) << c.address;
    }
}

} // namespace

namespace {

TEST(TextWithoutCredentials, RemovesTheUserInformationWhereItStandsAndNothingElse) {
    const struct {
        const char* text;
        const char* user;
        const char* password;
        const char* shown;
    } cases[] = {
        {"Fetching http://u:pw@h/a failed: http://u:pw@h/b answered HTTP 404", "u", "pw",
         "Fetching http://h/a failed: http://h/b answered HTTP 404"},
        {"\"https://alice@ims.test:8443/x\" refused", "", "", "\"https://ims.test:8443/x\" refused"},
        // The password's digits inside a scene's name or link are not the password.
        {"http://anna:1999@edc.test/q?i=LE7008004199918250 gave LE7008004199918250.jpg", "anna", "1999",
         "http://edc.test/q?i=LE7008004199918250 gave LE7008004199918250.jpg"},
        {"item 10 of 20: 0 bytes in 0.5 s", "anna", "0", "item 10 of 20: 0 bytes in 0.5 s"},
        // The login's own form where no scheme stands before it, typed or percent-encoded.
        {"could not reach anna:s3cret@edc.test:80", "anna", "s3cret", "could not reach edc.test:80"},
        {"host an%20na:p%2Fw@edc.test said no", "an na", "p/w", "host edc.test said no"},
        {"the word s3cret alone stays", "anna", "s3cret", "the word s3cret alone stays"},
        {"mail me at http://host/?to=a@b", "", "", "mail me at http://host/?to=a@b"},
        {"", "u", "pw", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::download::TextWithoutCredentials(c.text, c.user, c.password), c.shown) << c.text;
    }
}

} // namespace

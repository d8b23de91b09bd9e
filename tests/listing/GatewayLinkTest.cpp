#include "listing/GatewayLink.h"

#include <gtest/gtest.h>

namespace {

// Which links the login of a data centre whose gateway is `gateway` may go into.
TEST(OnGateway, HostAndPortOfTheGatewayOnly) {
    const struct {
        const char* link;
        const char* gateway;
        const char* scheme;
        bool on;
    } cases[] = {
        {"http://edc.gw.test/q?m=VIEWBROWSE", "edc.gw.test", "http://", true},
        {"HTTP://EDC.GW.Test/q", "edc.gw.test", "http://", true},
        {"http://edc.gw.test:80/q", "edc.gw.test", "http://", true},
        {"http://edc.gw.test", "edc.gw.test", "http://", true},
        {"http://edc.gw.test?x", "edc.gw.test", "http://", true},
        {"http://edc.gw.test/q", "edc.gw.test:80", "http://", true},
        {"https://ims.gw.test:8443/q", "ims.gw.test:8443", "https://", true},
        {"https://ims.gw.test/q", "ims.gw.test:443", "https://", true},
        // Look-alikes: another host, another port, another scheme.
        {"http://edc.anything.example:8080/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test.evil.example/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.tes/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test:8080/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test/q", "edc.gw.test:8080", "http://", false},
        {"https://edc.gw.test/q", "edc.gw.test", "http://", false},
        {"http://ims.gw.test:8443/q", "ims.gw.test:8443", "https://", false},
        // Links that engines read differently, or that already carry a login.
        {"http://other@edc.gw.test/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test\\@evil.example/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test\\.evil.example/q", "edc.gw.test", "http://", false},
        {"http://edc.gw\t.test/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test /q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test:/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test:99999/q", "edc.gw.test", "http://", false},
        {"http://edc.gw.test:8o/q", "edc.gw.test", "http://", false},
        {"http://%65dc.gw.test/q", "edc.gw.test", "http://", false},
        {"http://[::1]/q", "[::1]", "http://", false},
        {" http://edc.gw.test/q", "edc.gw.test", "http://", false},
        {"xhttp://edc.gw.test/q", "edc.gw.test", "http://", false},
        {"//edc.gw.test/q", "edc.gw.test", "http://", false},
        {"http:///q", "edc.gw.test", "http://", false},
        // No gateway known (JPL): no link is on it.
        {"http://jpl.gw.test/q", "", "http://", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sg::listing::OnGateway(c.link, c.gateway, c.scheme), c.on) << c.link << " / " << c.gateway;
    }
}

TEST(WithUserInfo, GoesRightAfterTheScheme) {
    EXPECT_EQ(sg::listing::WithUserInfo("http://h:81/a?b=http://c", "u:p%40"), "http://u:p%40@h:81/a?b=http://c");
    EXPECT_EQ(sg::listing::WithUserInfo("HTTPS://h", "u:p"), "HTTPS://u:p@h");
}

} // namespace

#pragma once
// The command line of demo-gateway.
#include <optional>
#include <string>
#include <vector>

#include "Switchboard.h"

namespace demo {

struct GatewayOptions {
    // Serving.
    int port = 0;                 // 0: a free port
    std::string portFile;         // the port, written once listening
    std::string user = "demo";
    std::string password = "demo";
    std::string logFile;
    bool logCookies = false;      // the log's COOKIE column

    // The second STAC catalogue's login (see EarthdataLogin.h).
    bool stacLogin = false;
    std::string loginUser = "demo";
    std::string loginPassword = "demo";

    // Writing a listing instead of serving.
    std::string writeListing;     // listing file to write
    std::string manifest;         // with it: index, granule, acquired, image name per scene
    std::string centre = "EDC";
    std::string version = "3.6.2";
    int scenes = 8;
    bool lfOnly = false;
    int greyEvery = 4;

    // Switches set from the start.
    bool shortTitle = false;
    int outageAfterReset = 0;
    std::vector<Fault> faults;

    bool help = false;
};

// nullopt with `error` set when the command line is wrong.
std::optional<GatewayOptions> ParseGatewayOptions(const std::vector<std::string>& args, std::string& error);
std::string GatewayUsage();

// Parses "KIND:EFFECT[:COUNT[:SECONDS]]" (KIND: page, image, browser-page,
// browser-image, any-page, any-image) as in --fault and the control page.
std::optional<Fault> ParseFault(const std::string& text);

} // namespace demo

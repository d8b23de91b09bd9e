/*
 * Runs the programs under test as child processes against one gateway, with every file kept under
 * one temporary folder. The constructor starts the gateway and writes its port into the settings,
 * which the child processes find through the environment from ProgramEnv. Login and the batch runs
 * write to the same two output files, and Out and Output read those back. A test logs in and
 * writes a listing before it runs a batch on the working folder.
 */
#include "GatewayRig.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace sg::test::e2e {

std::string ReadFile(const std::filesystem::path& p) { return sg::test::TempDir::ReadFile(p); }

bool Exists(const std::filesystem::path& p) { return std::filesystem::exists(p); }

// The gateway has to exist before WriteHosts, which asks it for its port. gateway_ is declared
// after temp_, so it is destroyed before the folder it was given.
GatewayRig::GatewayRig(const std::vector<std::string>& gatewayArgs, const GatewayLogin& login)
    : config_(temp_.path() / "config"), work_(temp_.path() / "work") {
    std::filesystem::create_directories(config_ / "Scenegrab");
    std::filesystem::create_directories(work_);
    gateway_ = std::make_unique<DemoGateway>(temp_.path() / "gateway", login.user, login.password, gatewayArgs);
    WriteHosts();
}

// All the entries share one port and differ only in host name, so the gateway's log can tell them
// apart by host. With port 8123 the EDC line reads "EDC=edcimswww.localhost:8123".
void GatewayRig::WriteHosts() {
    const int port = gateway_->Port();
    auto at = [port](const char* host) { return std::string(host) + ":" + std::to_string(port); };
    std::ofstream out(config_ / "Scenegrab" / "hosts.ini", std::ios::binary);
    out << "[Gateways]\n"
        << "ASF=" << at("imswelcome.localhost") << "\n"
        << "DLR=" << at("ims.dlr.localhost") << "\n"
        << "EDC=" << at("edcimswww.localhost") << "\n"
        << "EOSDIS=" << at("www.nasaweb.localhost") << "\n"
        << "GSFC=" << at("delenn.localhost") << "\n"
        << "LARC=" << at("redhook.larc.localhost") << "\n"
        << "NSIDC=" << at("nsidc.localhost") << "\n"
        << "[Pages]\n"
        << "ResetPageUrl=http://" << at("landsat7.localhost") << "\n";
}

std::map<std::string, std::string> GatewayRig::ProgramEnv() const {
    std::map<std::string, std::string> env = {{"XDG_CONFIG_HOME", config_.string()},
                                              {"QT_QPA_PLATFORM", "offscreen"}};
    const char* flags = std::getenv("QTWEBENGINE_CHROMIUM_FLAGS");
    // The default applies only when the test process has no value of its own or an empty one; the
    // null check must come first.
    if (!flags || !*flags) env["QTWEBENGINE_CHROMIUM_FLAGS"] = "--disable-gpu";
    return env;
}

int GatewayRig::Login(const std::string& user, const std::string& password) {
    ChildOptions o;
    o.args = {ProgramPath("scenegrab-batch"), "--login", "EDC", user};
    o.env = ProgramEnv();
    o.stdinText = password + "\n";
    o.stdoutFile = (temp_.path() / "batch.out").string();
    o.stderrFile = (temp_.path() / "batch.err").string();
    return RunToEnd(o, std::chrono::seconds(60));
}

// Throws when the program fails, as there is then no manifest to return.
std::vector<ManifestEntry> GatewayRig::WriteListing(int scenes, const std::string& version) {
    const auto manifest = temp_.path() / "manifest.tsv";
    ChildOptions o;
    o.args = {ProgramPath("demo-gateway"), "--write-listing", (work_ / "EOS Data Gateway Listing.htm").string(),
              "--manifest", manifest.string(), "--centre", "EDC", "--version", version,
              "--scenes", std::to_string(scenes), "--port", std::to_string(gateway_->Port())};
    if (RunToEnd(o, std::chrono::seconds(60)) != 0) throw std::runtime_error("cannot write the listing");
    std::vector<ManifestEntry> entries;
    std::istringstream in(ReadFile(manifest));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        ManifestEntry e;
        std::string index;
        std::getline(fields, index, '\t');
        std::getline(fields, e.granule, '\t');
        std::getline(fields, e.acquired, '\t');
        std::getline(fields, e.imageName, '\t');
        // The fields are read in column order, and a missing trailing one stays empty. std::stoi
        // throws on a line without a leading number, a blank one included.
        e.index = std::stoi(index);
        entries.push_back(e);
    }
    return entries;
}

int GatewayRig::RunBatch(const std::vector<std::string>& args, std::chrono::seconds timeout) {
    return RunToEnd(BatchOptions(args), timeout);
}

// No time limit applies here; the caller owns the process and ends it.
std::unique_ptr<ChildProcess> GatewayRig::StartBatch(const std::vector<std::string>& args) {
    return std::make_unique<ChildProcess>(BatchOptions(args));
}

ChildOptions GatewayRig::BatchOptions(const std::vector<std::string>& args) const {
    ChildOptions o;
    o.args = {ProgramPath("scenegrab-batch")};
    // With engine "fetcher", {"--missing"} becomes "scenegrab-batch --engine fetcher --missing
    // WORKFOLDER", while a "--list" call gets no engine option.
    const bool batch = std::find(args.begin(), args.end(), "--list") == args.end();
    if (batch && !engine_.empty()) o.args.insert(o.args.end(), {"--engine", engine_});
    o.args.insert(o.args.end(), args.begin(), args.end());
    o.args.push_back(work_.string());
    o.env = ProgramEnv();
    o.stdoutFile = (temp_.path() / "batch.out").string();
    o.stderrFile = (temp_.path() / "batch.err").string();
    return o;
}

std::string GatewayRig::Out() const { return ReadFile(temp_.path() / "batch.out"); }

std::string GatewayRig::Output() const {
    return ReadFile(temp_.path() / "batch.out") + ReadFile(temp_.path() / "batch.err");
}

} // namespace sg::test::e2e

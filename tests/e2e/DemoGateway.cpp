/*
 * Runs the demo gateway as a child process and sends it HTTP requests over loopback. The
 * constructor lets the gateway pick its port and returns only once that port has been read from a
 * file. Control and ImageOf are built on Get, so they need the process to be listening, while
 * LogLines and ErrorOutput read files and still work after Stop.
 */
#include "DemoGateway.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace sg::test::e2e {

namespace {

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    // A file that does not exist yet reads as an empty string, which the wait for the port file
    // relies on.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::string ProgramPath(const std::string& name) { return std::string(SG_BIN_DIR) + "/" + name; }

DemoGateway::DemoGateway(const std::filesystem::path& folder, const std::string& user, const std::string& password,
                         const std::vector<std::string>& extraArgs)
    : folder_(folder) {
    std::filesystem::create_directories(folder_);
    const auto portFile = folder_ / "port";
    // A port file left in the folder by an earlier gateway would otherwise be taken for this
    // one's.
    std::filesystem::remove(portFile);
    ChildOptions o;
    o.args = {ProgramPath("demo-gateway"), "--port", "0", "--port-file", portFile.string(), "--user", user,
              "--password", password, "--log", LogFile().string()};
    o.args.insert(o.args.end(), extraArgs.begin(), extraArgs.end());
    o.stdoutFile = (folder_ / "gateway.out").string();
    o.stderrFile = (folder_ / "gateway.err").string();
    process_ = std::make_unique<ChildProcess>(o);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        std::string text = ReadAll(portFile);
        // The line end shows that the number is complete: "47" could be the start of "4711", but
        // "4711\n" is whole, and stoi stops at the line end.
        if (!text.empty() && text.back() == '\n') {
            port_ = std::stoi(text);
            return;
        }
        // A gateway that has ended will write no port, so the wait stops before the 30 seconds are
        // over.
        if (!process_->Running()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    throw std::runtime_error("the demo gateway did not start: " + ErrorOutput());
}

DemoGateway::~DemoGateway() { Stop(); }

void DemoGateway::Stop() {
    if (process_) process_->Terminate();
}

std::string DemoGateway::ErrorOutput() const { return ReadAll(folder_ / "gateway.err"); }

Reply DemoGateway::Get(const std::string& host, const std::string& target, const std::string& authorization) const {
    httplib::Client client("127.0.0.1", port_);
    client.set_connection_timeout(10);
    client.set_read_timeout(60);
    httplib::Headers headers = {{"Host", HostPort(host)}};
    if (!authorization.empty()) headers.emplace("Authorization", authorization);
    Reply reply;
    auto result = client.Get(target.c_str(), headers);
    // Without a response the reply keeps its status of -1, whether the connection was refused or
    // timed out.
    if (!result) return reply;
    reply.status = result->status;
    reply.body = result->body;
    reply.wwwAuthenticate = result->get_header_value("WWW-Authenticate");
    reply.location = result->get_header_value("Location");
    reply.contentType = result->get_header_value("Content-Type");
    return reply;
}

Reply DemoGateway::Control(const std::string& query) const { return Get("control.localhost", "/_control?" + query); }

std::string DemoGateway::ImageOf(const std::string& granule) const {
    // This is an ordinary request: it adds a line to the request log and uses up a pending image
    // fault.
    Reply r = Get("edcimswww.localhost", "/imswww-usr/browse/" + granule + ".jpg");
    if (r.status != 200) throw std::runtime_error("no image for " + granule);
    return r.body;
}

std::vector<std::vector<std::string>> DemoGateway::LogLines() const {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(ReadAll(LogFile()));
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        // Empty fields are kept, so positions stay fixed: "a\t\tb" gives "a", "" and "b".
        for (;;) {
            auto tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        lines.push_back(fields);
    }
    return lines;
}

} // namespace sg::test::e2e

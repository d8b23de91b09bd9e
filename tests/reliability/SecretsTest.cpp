// The password given to --login travels only where it must: sealed in the
// settings, and in the Authorization header to its own gateway. It is in no
// file of the working or settings folder, in no other log field, and in no
// output line.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "BasicAuth.h"
#include "ReliabilityRig.h"

namespace sg::test::reliability {
namespace {

using sg::test::e2e::GatewayRig;
using sg::test::e2e::kPassword;
using sg::test::e2e::kUser;

// The gateway's password, which the login stores.
constexpr const char* kSecret = kPassword;

// Files under `folder` (recursively) whose raw bytes contain `needle`.
std::vector<std::string> FilesHolding(const fs::path& folder, const std::string& needle) {
    std::vector<std::string> hits;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (ec) break;
        if (!it->is_regular_file()) continue;
        if (sg::test::e2e::ReadFile(it->path()).find(needle) != std::string::npos) hits.push_back(it->path().string());
    }
    return hits;
}

TEST(Secrets, PasswordStaysOutOfFilesOutputAndForeignLogFields) {
    GatewayRig rig;
    const std::string basic = demo::Base64Encode(std::string(kUser) + ":" + kSecret);

    ASSERT_EQ(rig.Login(kUser, kSecret), 0) << rig.Output();
    std::string outputs = rig.Output();
    const auto scenes = rig.WriteListing(1);

    BackgroundBatch list(rig, {"--list"}, "list");
    ASSERT_EQ(list.Finish(std::chrono::seconds(60)), 0) << list.Output();
    outputs += list.Output();
    BackgroundBatch run(rig, {}, "run");
    EXPECT_EQ(run.Finish(), 0) << run.Output();
    EXPECT_TRUE(SameBytes(sg::test::e2e::ReadFile(rig.WorkFile(scenes[0].imageName)), rig.Gateway().ImageOf(scenes[0].granule)));
    outputs += run.Output();

    for (const std::string& needle : {std::string(kSecret), basic}) {
        SCOPED_TRACE(needle);
        EXPECT_EQ(outputs.find(needle), std::string::npos) << outputs;
        EXPECT_EQ(FilesHolding(rig.Work(), needle), std::vector<std::string>{});
        EXPECT_EQ(FilesHolding(ConfigOf(rig), needle), std::vector<std::string>{});
    }
    EXPECT_NE(sg::test::e2e::ReadFile(ConfigOf(rig) / "Scenegrab" / "Scenegrab.conf").find(kUser), std::string::npos);

    // In the request log: only as the Authorization header to the EDC gateway.
    int carried = 0;
    for (const auto& line : rig.Gateway().LogLines()) {
        for (std::size_t f = 0; f < line.size(); ++f) {
            const bool holds = line[f].find(kSecret) != std::string::npos || line[f].find(basic) != std::string::npos;
            if (!holds) continue;
            const bool header = f == sg::test::e2e::kAuthorization && line[f] == "Basic " + basic &&
                                sg::test::e2e::FieldOf(line, sg::test::e2e::kHost) == rig.Gateway().HostPort("edcimswww.localhost");
            EXPECT_TRUE(header) << "field " << f << " of: " << sg::test::e2e::FieldOf(line, sg::test::e2e::kHost) << " "
                                << sg::test::e2e::FieldOf(line, sg::test::e2e::kTarget);
            if (header) ++carried;
        }
    }
    EXPECT_GE(carried, 2) << "the browser and the fetcher did not both send the stored login";
}

TEST(Secrets, KeyFileIsPrivateToTheUser) {
    GatewayRig rig;
    ASSERT_EQ(rig.Login(kUser, kPassword), 0) << rig.Output();
    const fs::path folder = ConfigOf(rig) / "Scenegrab";
    struct stat st {};
    ASSERT_EQ(::stat((folder / "Scenegrab.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u) << "the folder was made 0755 before the login";
}

} // namespace
} // namespace sg::test::reliability

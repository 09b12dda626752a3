// Every call that saves a controller's tree to a file, over an earlier file
// that the new one cannot replace in full (its writes fail part way, as on a
// full disk): the call fails with the cause in errno, the earlier file stays
// byte for byte and no temporary file is left; the same call then succeeds.
#include "api/ApiFixture.h"

#include "QorSim/DemoController.h"
#include "TestSupport/FileSizeLimit.h"
#include "TestSupport/TemporaryFolder.h"

#include <cerrno>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace ApiTesting;

namespace {

struct SaveCase
{
    const char* name;
    const char* extension;
    std::function<int(HController, const char*)> save;
};

void PrintTo(const SaveCase& save, std::ostream* out)
{
    *out << save.name;
}

const SaveCase saveCases[] = {
    {"SaveJobXML", ".jobx", [](HController ctrl, const char* file) { return SaveJobXML(ctrl, "Logo", file, 0, 0); }},
    {"SaveJob", ".qor", [](HController ctrl, const char* file) { return SaveJob(ctrl, "Logo", file); }},
    {"SavePen", ".pen", [](HController ctrl, const char* file) { return SavePen(ctrl, "default", file); }},
    {"SaveTree", ".dump",
     [](HController ctrl, const char* file) { return SaveTree(ctrl, GetNode(ctrl, "usr.job.Logo"), file); }},
    {"SaveTreeXML", ".dstx", [](HController ctrl, const char* file) { return SaveTreeXML(ctrl, -1, file); }},
    {"SaveDistortion", ".dst",
     [](HController ctrl, const char* file) { return SaveDistortion(ctrl, GetHead(ctrl, 0), file); }},
};

constexpr const char* TargetVariable = "FAILED_SAVE_TARGET";

class FailedSaveApiTest : public ApiTest, public ::testing::WithParamInterface<SaveCase>
{
protected:
    FailedSaveApiTest() : demo(simulator, commands) {}

    void SetUp() override
    {
        ApiTest::SetUp();
        ctrl = detect();
        ASSERT_GT(ctrl, 0);
    }

    QorSim::CDemoController demo;
    HController ctrl = -1;
};

mode_t modeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

} // namespace

TEST_P(FailedSaveApiTest, AFailedSaveKeepsTheEarlierFileAndTheSameSaveThenSucceeds)
{
    const SaveCase& save = GetParam();
    if (TestSupport::fileSizeLimitOfChild() > 0) {
        // The child below, whose files cannot grow past half the saved size.
        const char* target = std::getenv(TargetVariable);
        ASSERT_TRUE(target);
        errno = 0;
        EXPECT_EQ(save.save(ctrl, target), -15);
        EXPECT_EQ(errno, EFBIG);
        return;
    }

    TestSupport::TemporaryFolder folder;
    const std::string reference = folder.file(std::string("reference") + save.extension);
    ASSERT_EQ(save.save(ctrl, reference.c_str()), 0);
    const std::string complete = TestSupport::readFile(reference);
    ASSERT_GT(complete.size(), 64u);

    const std::string target = folder.file(std::string("earlier") + save.extension);
    const std::string earlier = "an earlier save\n" + complete.substr(0, complete.size() / 3);
    ASSERT_TRUE(TestSupport::writeFile(target, earlier));
    ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
    const std::vector<std::string> before = TestSupport::folderEntries(folder.path());

    std::string output;
    EXPECT_TRUE(TestSupport::runCurrentTestUnderFileSizeLimit(complete.size() / 2, {{TargetVariable, target}},
                                                              &output))
        << output;
    EXPECT_EQ(TestSupport::readFile(target), earlier);
    EXPECT_EQ(TestSupport::folderEntries(folder.path()), before);

    ASSERT_EQ(save.save(ctrl, target.c_str()), 0);
    EXPECT_EQ(TestSupport::readFile(target), complete);
    EXPECT_EQ(modeOf(target) & 07777, mode_t(0640));
    EXPECT_EQ(TestSupport::folderEntries(folder.path()), before);
}

INSTANTIATE_TEST_SUITE_P(EveryFileSave, FailedSaveApiTest, ::testing::ValuesIn(saveCases),
                         [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

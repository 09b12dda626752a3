/*
 * Checks how CGpuInfo lists graphics adapters and sorts them into types. A temporary folder laid
 * out like the system's DRM device tree takes the place of the real one, so the vendor and device
 * numbers and the memory size are fixed by the test. A last check reads the real machine and
 * accepts whatever number of adapters it has.
 */
#include "TLV_Common/graphics3d/GpuInfo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(GpuInfoTest, ClassifiesDescriptionsByTheirFirstLetters)
{
    struct Case
    {
        const char* description;
        CGpuInfo::GPU_TYPE type;
    };
    // Case does not matter, as "amd y" shows, and only the start of the text counts: "AMD
    // Integrated Graphics" stays discrete in spite of its second word.
    const Case cases[] = {
        {"NVIDIA x", CGpuInfo::GPU_DISCRETE},     {"amd y", CGpuInfo::GPU_DISCRETE},
        {"ATI z", CGpuInfo::GPU_DISCRETE},        {"AMD Integrated Graphics", CGpuInfo::GPU_DISCRETE},
        {"Intel w", CGpuInfo::GPU_INTEGRATED},    {"Mesa v", CGpuInfo::GPU_SOFTWARE},
        {"VMware u", CGpuInfo::GPU_SOFTWARE},     {"Unknown 0x1af4 0x1050", CGpuInfo::GPU_UNKNOWN},
        {"Matrox", CGpuInfo::GPU_UNKNOWN},        {"", CGpuInfo::GPU_UNKNOWN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.type, CGpuInfo::typeOfDescription(QString::fromLatin1(c.description))) << c.description;
}

// Creates missing folders first, as QFile does not. A failed ASSERT leaves only this helper, not
// the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(GpuInfoTest, ReadsAdaptersFromTheDrmDevices)
{
    QTemporaryDir root;
    const QString drm = root.path() + "/class/drm/";
    // card1 is written before card0, yet the results below are expected in the order of the card
    // numbers.
    writeFile(drm + "card1/device/vendor", "0x8086\n");
    writeFile(drm + "card1/device/device", "0x9a49\n");
    writeFile(drm + "card0/device/vendor", "0x10de\n");
    writeFile(drm + "card0/device/device", "0x2484\n");
    writeFile(drm + "card0/device/mem_info_vram_total", "8589934592\n");
    // A connector and a render node sit beside the cards and must not be counted as adapters.
    writeFile(drm + "card0-HDMI-A-1/status", "connected\n");
    writeFile(drm + "card2/device/vendor", "0x1af4\n");
    writeFile(drm + "card2/device/device", "0x1050\n");
    writeFile(drm + "renderD128/dev", "226:128\n");

    const CGpuInfo info(root.path());
    ASSERT_EQ(3, info.numberOfGPUs());
    EXPECT_EQ("NVIDIA 0x2484", info.deviceDescription(0));
    EXPECT_EQ(8589934592ull, info.dedicatedVideoMemory(0));
    EXPECT_EQ("Intel 0x9a49", info.deviceDescription(1));
    // This card has no memory file, which reads as 0 and not as an error.
    EXPECT_EQ(0ull, info.dedicatedVideoMemory(1));
    EXPECT_EQ("Unknown 0x1af4 0x1050", info.deviceDescription(2));
    EXPECT_EQ(0ull, info.systemVideoMemory(0));
    EXPECT_EQ(0ull, info.sharedSystemMemory(0));

    EXPECT_EQ(CGpuInfo::GPU_DISCRETE, info.deviceType(0));
    EXPECT_EQ(CGpuInfo::GPU_INTEGRATED, info.deviceType(1));
    EXPECT_TRUE(info.hasDiscreteGPU());
    EXPECT_TRUE(info.hasIntegratedGPU());
    EXPECT_EQ("Intel 0x9a49", info.getFirstAvailableGpuDeviceDescription(CGpuInfo::GPU_INTEGRATED));
    EXPECT_EQ("", info.getFirstAvailableGpuDeviceDescription(CGpuInfo::GPU_SOFTWARE));

    // The given name may be longer than the stored description: it matches when it begins with it.
    EXPECT_EQ(0, info.getIndexOfGPU("NVIDIA 0x2484 GeForce RTX 3070"));
    EXPECT_EQ(1, info.getIndexOfGPU("Intel 0x9a49"));
    EXPECT_EQ(-1, info.getIndexOfGPU("nvidia 0x2484")) << "case-sensitive";
    EXPECT_EQ(-1, info.getIndexOfGPU("NVIDIA")) << "shorter than every description";

    // Positions before the first and after the last adapter give empty answers.
    EXPECT_EQ("", info.deviceDescription(-1));
    EXPECT_EQ(0ull, info.dedicatedVideoMemory(info.numberOfGPUs()));
    EXPECT_EQ(CGpuInfo::GPU_UNKNOWN, info.deviceType(-1));

    const CGpuInfo copy = info;
    EXPECT_EQ(3, copy.numberOfGPUs());
}

TEST(GpuInfoTest, NoAdaptersGiveAnEmptyListAndTheRealSourceAnswers)
{
    QTemporaryDir root;
    const CGpuInfo none(root.path());
    EXPECT_EQ(0, none.numberOfGPUs());
    EXPECT_FALSE(none.hasDiscreteGPU());
    EXPECT_FALSE(none.hasIntegratedGPU());

    const CGpuInfo real;
    // The loop may run zero times, so the test also passes on a machine without an adapter.
    for (int i = 0; i < real.numberOfGPUs(); ++i)
        EXPECT_FALSE(real.deviceDescription(i).isEmpty());
}

} // namespace

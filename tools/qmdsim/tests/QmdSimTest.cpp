// The device simulator on its own: its encoder reproduces the format's worked
// example, its datagrams have the device's layout, and it sends to loopback
// receivers only.
#include "QmdSim/Device.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace QmdSim;

namespace {

// A UDP socket bound to a free port on 127.0.0.1; a lost datagram fails a
// test after the bound instead of hanging it.
struct LoopbackReceiver
{
    LoopbackReceiver()
    {
        handle = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        inet_pton(AF_INET, "127.0.0.1", &local.sin_addr);
        bound = handle >= 0 && ::bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof local) == 0;
        socklen_t size = sizeof local;
        ::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size);
        port = ntohs(local.sin_port);
        timeval wait{60, 0};
        ::setsockopt(handle, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    }
    ~LoopbackReceiver()
    {
        if (handle >= 0)
            ::close(handle);
    }
    int handle = -1;
    bool bound = false;
    std::uint16_t port = 0;
};

std::uint32_t timestampOf(const std::uint8_t* datagram)
{
    return std::uint32_t(datagram[4]) << 24 | std::uint32_t(datagram[5]) << 16 | std::uint32_t(datagram[6]) << 8
         | datagram[7];
}

// A device on 127.0.0.1 that sends to a loopback receiver.
class QmdSimDevice : public testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(receiver.bound);
        std::string error;
        ASSERT_TRUE(device.open(error)) << error;
        ASSERT_TRUE(device.setTarget("127.0.0.1", receiver.port));
    }

    LoopbackReceiver receiver;
    Device device{"127.0.0.1", 0};
};

} // namespace

TEST(QmdSimEncoder, CompressesTheWorkedExampleToItsFiveBytes)
{
    Image image{2, 3, {100, 104, 102, 101, 110, 90}};
    EXPECT_EQ(encodeImage(image), (Bytes{0x64, 0x68, 0x23, 0x5A, 0x60}));
}

TEST(QmdSimEncoder, CodesTheAdjustedBinaryAndRiceWordsOfTheFormat)
{
    struct Case
    {
        unsigned n;
        unsigned value;
        const char* bits;
    };
    const Case cases[] = {{5, 0, "111"}, {5, 1, "00"}, {5, 2, "01"}, {5, 3, "10"}, {5, 4, "110"},
                          {8, 0, "100"}, {8, 3, "111"}, {8, 4, "000"}, {8, 7, "011"}, {2, 0, "1"},
                          {2, 1, "0"},   {0, 5, "0101"}, {0, 11, "10011"}};
    for (const Case& each : cases) {
        BitWriter writer;
        if (each.n == 0)
            writer.rice(each.value, 3);
        else
            writer.adjustedBinary(each.value, each.n);
        writer.bit(1); // end mark, so that fill bits are not taken for code bits
        std::string bits;
        for (std::uint8_t byte : writer.bytes())
            for (int i = 7; i >= 0; --i)
                bits += char('0' + ((byte >> i) & 1));
        bits = bits.substr(0, bits.rfind('1'));
        EXPECT_EQ(bits, each.bits) << "n " << each.n << " value " << each.value;
    }
}

TEST(QmdSimEncoder, AnImageOfOneValueTakesTwoBytesAndOneBitPerPixel)
{
    const Image image = makeImage(Pattern::Constant, 4, 10, 77);
    EXPECT_EQ(encodeImage(image).size(), 2u + (4 * 10 - 2 + 7) / 8);
}

TEST(QmdSimDatagrams, LaysOutHeaderKindExtensionAndPayload)
{
    Fragment fragment;
    fragment.index = 0x123;
    fragment.sequenceHigh = 0xA;
    fragment.marker = true;
    fragment.columns = 0x0800;
    fragment.rows = 0x0200;
    fragment.payload = {1, 2, 3};
    const Bytes expected{0x92, 0xE0, 0xA1, 0x23, 0, 0, 0, 0, 'Q', 'M', 'D', ' ', 'S', 'T', 'R', 'E', 'A', 'M',
                         'O', 'N', 0xBE, 0xDE, 0, 2, 0x11, 0x08, 0, 0x12, 0x02, 0, 0, 0, 1, 2, 3};
    EXPECT_EQ(fragment.datagram(), expected);
}

TEST(QmdSimDatagrams, PositionPacketsCarryWordsThenIndicesWithTheMarkerLast)
{
    const std::vector<Fragment> fragments =
        positionFragments({{7, 0x7FF, 0x3FFFF, 7}, {9, 1, 2, 0}, {11, 3, 4, 0}}, 8);
    ASSERT_EQ(fragments.size(), 3u);
    EXPECT_EQ(fragments[0].kind, LocalMax);
    EXPECT_EQ(fragments[0].payload, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x10, 0x01}));
    EXPECT_EQ(fragments[1].kind, LocalMax);
    EXPECT_EQ(fragments[1].index, 1);
    EXPECT_FALSE(fragments[1].marker);
    EXPECT_EQ(fragments[2].kind, WedgePos);
    EXPECT_EQ(fragments[2].index, 0);
    EXPECT_EQ(fragments[2].payload, (Bytes{0, 7, 0, 9, 0, 11}));
    EXPECT_TRUE(fragments[2].marker);
}

TEST_F(QmdSimDevice, SendsFromItsAddressAndPortToALoopbackReceiverOnly)
{
    EXPECT_FALSE(device.setTarget("10.0.0.5", 5006));
    EXPECT_FALSE(device.setTarget("localhost", 5006));
    ASSERT_TRUE(device.setTarget("127.0.0.1", receiver.port));
    ASSERT_TRUE(device.send(Bytes{1, 2, 3}));
    std::uint8_t buffer[16];
    sockaddr_in sender{};
    socklen_t size = sizeof sender;
    ASSERT_EQ(::recvfrom(receiver.handle, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&sender), &size), 3);
    EXPECT_EQ(ntohs(sender.sin_port), device.port());

    Device outside("192.0.2.1", 0);
    std::string error;
    EXPECT_FALSE(outside.open(error));
}

TEST_F(QmdSimDevice, StampsEveryDatagramOfAFrameWithTheFramesStartTime)
{
    Device::Run run;
    run.frames = 3;
    run.framesPerSecond = 0; // one burst, stamped as at 25 frames a second
    run.rows = 4;
    run.columns = 64;
    run.fragmentSize = 16;
    ASSERT_EQ(device.run(run), 3u);
    std::vector<std::uint32_t> frameStamps;
    std::uint32_t current = 0;
    bool inFrame = false;
    while (frameStamps.size() < 3) {
        std::uint8_t buffer[256];
        const ssize_t received = ::recv(receiver.handle, buffer, sizeof buffer, 0);
        ASSERT_GE(received, 12);
        const std::uint32_t stamp = timestampOf(buffer);
        if (inFrame) {
            EXPECT_EQ(stamp, current);
        }
        current = stamp;
        inFrame = true;
        if (buffer[1] & 0x80) {
            frameStamps.push_back(stamp);
            inFrame = false;
        }
    }
    EXPECT_EQ(frameStamps, (std::vector<std::uint32_t>{0, 3600, 7200}));
}

TEST_F(QmdSimDevice, APacedRunStartsItsClockOnceTheFrameIsEncoded)
{
    // A noise image this large takes longer to encode than two 40-ms periods:
    // a clock started before the encoding sends the first frames back to back.
    Device::Run run;
    run.frames = 3;
    run.framesPerSecond = 25;
    run.pattern = Pattern::Noise;
    std::thread sender([&] { device.run(run); });
    using Clock = std::chrono::steady_clock;
    Clock::time_point firstFrame;
    Clock::time_point thirdFrame;
    bool haveFirst = false;
    bool haveThird = false;
    while (!haveThird) {
        std::uint8_t buffer[2048];
        if (::recv(receiver.handle, buffer, sizeof buffer, 0) < 12)
            break;
        const std::uint32_t stamp = timestampOf(buffer);
        if (!haveFirst) {
            haveFirst = true;
            firstFrame = Clock::now();
        } else if (stamp == 7200) {
            haveThird = true;
            thirdFrame = Clock::now();
        }
    }
    sender.join();
    ASSERT_TRUE(haveThird);
    EXPECT_GE(std::chrono::duration_cast<std::chrono::microseconds>(thirdFrame - firstFrame).count(), 72000);
}

// The image codec against hand-made bit streams and against the device
// simulator's independent encoder.
#include "VeltranoPlugins/QmdViewsPlugin/stream/QmdImageCodec.h"

#include "QmdSim/ImageEncoder.h"

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// "0110 1..." → bytes, filled up with zeros.
Bytes fromBits(const std::string& bits)
{
    Bytes bytes;
    // Starting at 8 makes the first bit open a byte, so an empty string gives no bytes. Bits fill
    // a byte from the top: "0110 1" becomes 0x68.
    int used = 8;
    for (char bit : bits) {
        if (bit == ' ')
            continue;
        if (used == 8) {
            bytes.push_back(0);
            used = 0;
        }
        if (bit == '1')
            bytes.back() = static_cast<unsigned char>(bytes.back() | (0x80 >> used));
        ++used;
    }
    return bytes;
}

// Bytes at the very end of a readable page with an unreadable one after it:
// a read past the end stops the test.
class GuardedBytes
{
public:
    explicit GuardedBytes(const Bytes& bytes)
    {
        const std::size_t page = std::size_t(::sysconf(_SC_PAGESIZE));
        // The size rounded up to whole pages, plus the unreadable page. With pages of 4096 bytes,
        // 5 bytes take 8192 and the data starts at 4091; 0 bytes take the unreadable page alone,
        // so reading even one byte faults.
        m_Length = ((bytes.size() + page - 1) / page + 1) * page;
        void* memory = ::mmap(nullptr, m_Length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        m_Memory = static_cast<unsigned char*>(memory);
        ::mprotect(m_Memory + m_Length - page, page, PROT_NONE);
        m_Data = m_Memory + m_Length - page - bytes.size();
        std::copy(bytes.begin(), bytes.end(), m_Data);
    }
    ~GuardedBytes() { ::munmap(m_Memory, m_Length); }
    const unsigned char* data() const { return m_Data; }

private:
    unsigned char* m_Memory = nullptr;
    unsigned char* m_Data = nullptr;
    std::size_t m_Length = 0;
};

Bytes decode(const Bytes& compressed, quint32 width, quint32 height)
{
    GuardedBytes guarded(compressed);
    // A pixel the codec leaves unwritten shows as 0xAA instead of passing for a zero.
    Bytes pixels(std::size_t(width) * height, 0xAA);
    CQmdImageCodec codec(guarded.data(), compressed.size(), width, height);
    EXPECT_TRUE(codec.decode(pixels.data()));
    return pixels;
}

} // namespace

TEST(QmdImageCodec, DecodesTheWorkedExample)
{
    // 100 and 104 are stored as whole bytes, then bits follow. L and H are the smaller and larger
    // of two known neighbours. 0 means from L to H: 0 01 gives 100 + 2 = 102, and 0 00 gives 100 +
    // 1 = 101, from the two pixels above. 1 1 means above H: the Rice code 0 101 is 5, so 104 + 1
    // + 5 = 110. 1 0 means below L: 10 011 is 11, so 102 - 1 - 11 = 90. The last five bits are
    // padding.
    EXPECT_EQ(decode({0x64, 0x68, 0x23, 0x5A, 0x60}, 3, 2), (Bytes{100, 104, 102, 101, 110, 90}));
}

TEST(QmdImageCodec, ReadsTheCodeWordsOfTheFormat)
{
    struct Case
    {
        unsigned n; // 0: a Rice code with k = 3
        const char* bits;
        unsigned value;
    };
    // With n = 5 the middle values 1 to 3 take two bits and the outer ones three. When n is a
    // power of two the lengths are equal and the code is the value shifted by n / 2: for n = 8,
    // 000 stands for 4 and 100 for 0. A Rice code counts ones up to a zero, then reads k bits: 10
    // 011 is 1 x 8 + 3 = 11.
    const Case cases[] = {
        {5, "111", 0}, {5, "00", 1}, {5, "01", 2}, {5, "10", 3}, {5, "110", 4},
        {8, "100", 0}, {8, "101", 1}, {8, "110", 2}, {8, "111", 3}, {8, "000", 4}, {8, "001", 5}, {8, "010", 6},
        {8, "011", 7}, {2, "1", 0}, {2, "0", 1}, {256, "00000000", 128},
        {0, "0 101", 5}, {0, "10 011", 11},
        // 32 ones: 32 x 8 wraps to the remainder.
        {0, "11111111 11111111 11111111 11111111 0 110", 6},
    };
    for (const Case& each : cases) {
        const Bytes bytes = fromBits(each.bits);
        CQmdImageCodec codec(bytes.data(), bytes.size(), 2, 1);
        // The words are read without decode(), so the reader has to be put at the start by hand.
        codec.seek(0);
        const unsigned value = each.n == 0 ? codec.readRice(3) : codec.readAdjustedBinary(each.n);
        EXPECT_EQ(value, each.value) << "n " << each.n << " bits " << each.bits;
    }
}

TEST(QmdImageCodec, DecodesWrapsEqualNeighboursAndTheNarrowestWidth)
{
    struct Case
    {
        const char* label;
        Bytes compressed;
        quint32 width;
        quint32 height;
        Bytes pixels;
    };
    const Case cases[] = {
        // 250 and 240: beyond H by 1 + 10 wraps to 5.
        {"wraps above", fromBits("11111010 11110000 1 1 10 010"), 3, 1, {250, 240, 5}},
        {"wraps below", fromBits("00000011 00000100 1 0 0 011"), 3, 1, {3, 4, 255}},
        // L and H one apart: one bit, 1 for L and 0 for H.
        {"neighbours one apart", fromBits("00001010 00001011 0 1 0 0"), 4, 1, {10, 11, 10, 11}},
        {"all equal", Bytes{77, 77, 0, 0}, 4, 4, Bytes(16, 77)},
        // Row 1 starts from above and above-right.
        {"width two", fromBits("00000001 00000011 0 11 0 10"), 2, 2, {1, 3, 1, 3}},
    };
    for (const Case& each : cases)
        EXPECT_EQ(decode(each.compressed, each.width, each.height), each.pixels) << each.label;
}

TEST(QmdImageCodec, RandomImagesSurviveTheDevicesEncoder)
{
    std::mt19937 random(4711);
    const QmdSim::Pattern patterns[] = {QmdSim::Pattern::Gradient, QmdSim::Pattern::Constant,
                                        QmdSim::Pattern::Noise, QmdSim::Pattern::NearZero,
                                        QmdSim::Pattern::NearFull};
    for (int i = 0; i < 200; ++i) {
        // The first five images step through the widths 2, 1025, 2048, 3071 and 4094, one per
        // pattern; the others draw from 2 to 4096. The fixed seed makes a failure repeatable.
        const quint32 width = i < 5 ? quint32(2 + i * 1023) : 2 + random() % 4095;
        const quint32 height = 1 + random() % (i < 5 ? 4 : 24);
        const QmdSim::Image image = QmdSim::makeImage(patterns[i % 5], height, width, random());
        const std::vector<std::uint8_t> compressed = QmdSim::encodeImage(image);
        ASSERT_EQ(decode(Bytes(compressed.begin(), compressed.end()), width, height),
                  Bytes(image.pixels.begin(), image.pixels.end()))
            << "image " << i << " of " << height << " x " << width;
    }
}

TEST(QmdImageCodec, AStreamCutShortEndsInZeroPixelsWithoutReadingPastIt)
{
    const QmdSim::Image image = QmdSim::makeImage(QmdSim::Pattern::Noise, 16, 64, 3);
    std::vector<std::uint8_t> compressed = QmdSim::encodeImage(image);
    compressed.resize(compressed.size() / 2);
    GuardedBytes guarded(Bytes(compressed.begin(), compressed.end()));
    Bytes pixels(16 * 64, 0xAA);
    CQmdImageCodec codec(guarded.data(), compressed.size(), 64, 16);
    ASSERT_TRUE(codec.decode(pixels.data()));
    // A short stream is not a failure of decode(): the caller learns of it here.
    EXPECT_TRUE(codec.wasCutShort());
    // A good beginning, then nothing but zeros.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.begin() + 64, image.pixels.begin()));
    // Searching from the back finds the last pixel that is not zero, so the distance is the length
    // of the zero tail. It must exceed 256 of the 1024 pixels.
    const auto firstZeroTail = std::find_if(pixels.rbegin(), pixels.rend(), [](unsigned char p) { return p; });
    EXPECT_GT(std::distance(pixels.rbegin(), firstZeroTail), 16 * 64 / 4);

    // The first two pixels need two whole bytes. With fewer, the result is zero throughout: even
    // the lone 5 does not become a pixel.
    for (const Bytes& tiny : {Bytes{}, Bytes{5}}) {
        GuardedBytes few(tiny);
        Bytes out(8, 0xAA);
        CQmdImageCodec shortCodec(few.data(), tiny.size(), 4, 2);
        ASSERT_TRUE(shortCodec.decode(out.data()));
        EXPECT_EQ(out, Bytes(8, 0));
    }
}

TEST(QmdImageCodec, RefusesWidthsItCannotCarry)
{
    const Bytes bytes{1, 2, 3};
    for (quint32 width : {0u, 1u, 4097u, 65535u}) {
        // The untouched filler proves that a refused width writes nothing to the caller's buffer.
        Bytes out(4, 0xAA);
        CQmdImageCodec codec(bytes.data(), bytes.size(), width, 0);
        EXPECT_FALSE(codec.decode(out.data())) << width;
        EXPECT_EQ(out, Bytes(4, 0xAA));
    }
}

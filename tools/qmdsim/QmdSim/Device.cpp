#include "QmdSim/Device.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace QmdSim {

namespace {

struct FaultName
{
    Fault fault;
    const char* name;
};

// Both name functions read this table: its order is the order of the listed names, and a fault
// without an entry cannot be chosen by name.
const FaultName faultTable[] = {
    {Fault::None, "none"},
    {Fault::DropFragment, "drop"},
    {Fault::ReorderFragments, "reorder"},
    {Fault::DuplicateFragment, "duplicate"},
    {Fault::LoseMarker, "lose-marker"},
    {Fault::LoseLastLocalMax, "lose-last-localmax"},
    {Fault::WrongSsrc, "wrong-ssrc"},
    {Fault::UnknownKind, "unknown-kind"},
    {Fault::WrongSourcePort, "wrong-source-port"},
    {Fault::Profile1000, "profile-1000"},
    {Fault::ShortDatagram, "short"},
    {Fault::CsrcCount15, "cc-15"},
    {Fault::ExtensionPastEnd, "extension-past-end"},
    {Fault::EmptyMarker, "empty-marker"},
    {Fault::Columns0, "columns-0"},
    {Fault::Columns1, "columns-1"},
    {Fault::Columns4097, "columns-4097"},
    {Fault::Columns65535, "columns-65535"},
    {Fault::Rows0, "rows-0"},
    {Fault::CutBitStream, "cut-bitstream"},
    {Fault::WedgeCountMismatch, "wedge-mismatch"},
};

bool loopbackAddress(const std::string& text, in_addr& address)
{
    return inet_pton(AF_INET, text.c_str(), &address) == 1 && (ntohl(address.s_addr) >> 24) == 127;
}

// Returns a bound UDP socket that the caller must close, or -1 with the reason in 'error';
// 'boundPort' is set only on success.
int boundSocket(const std::string& address, std::uint16_t port, std::uint16_t& boundPort, std::string& error)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (!loopbackAddress(address, local.sin_addr)) {
        error = "not a loopback address: " + address;
        return -1;
    }
    const int handle = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (handle < 0) {
        error = std::strerror(errno);
        return -1;
    }
    if (::bind(handle, reinterpret_cast<sockaddr*>(&local), sizeof local) != 0) {
        // The text is built before the close, which may overwrite errno.
        error = "cannot bind " + address + ":" + std::to_string(port) + ": " + std::strerror(errno);
        ::close(handle);
        return -1;
    }
    // With port 0 the system picks a free port, so the real one has to be read back.
    socklen_t size = sizeof local;
    ::getsockname(handle, reinterpret_cast<sockaddr*>(&local), &size);
    boundPort = ntohs(local.sin_port);
    return handle;
}

} // namespace

std::vector<std::string> faultNames()
{
    std::vector<std::string> names;
    for (const FaultName& entry : faultTable)
        names.emplace_back(entry.name);
    return names;
}

// The match is exact, and 'fault' keeps its value when the name is unknown.
bool faultByName(const std::string& name, Fault& fault)
{
    for (const FaultName& entry : faultTable) {
        if (name == entry.name) {
            fault = entry.fault;
            return true;
        }
    }
    return false;
}

// A fault acts at the stage where it belongs: on the compressed image, on the position fragments,
// on the image fragments, or on the finished bytes. Damage done early is therefore packed into
// otherwise well-formed datagrams.
std::vector<Outgoing> frameDatagrams(const FrameSpec& frame)
{
    Bytes compressed = encodeImage(frame.image);
    if (frame.fault == Fault::CutBitStream)
        compressed.resize(compressed.size() / 2);
    std::vector<Fragment> image = imageFragments(compressed, frame.image.rows, frame.image.columns,
                                                 frame.fragmentSize);
    std::vector<PositionPoint> points = frame.points;
    std::vector<Fragment> position;
    if (!points.empty()) {
        position = positionFragments(points, frame.fragmentSize);
        if (frame.fault == Fault::WedgeCountMismatch) {
            // One 16-bit index is taken off the end, leaving one wedge fewer than there are
            // position words; the marker stays.
            Fragment& lastWedges = position.back();
            if (lastWedges.payload.size() >= 2)
                lastWedges.payload.resize(lastWedges.payload.size() - 2);
        }
        if (frame.fault == Fault::LoseLastLocalMax) {
            auto lastLocalMax = position.end();
            // The search keeps the last match, and end() stands for none found.
            for (auto it = position.begin(); it != position.end(); ++it)
                if (it->kind == LocalMax)
                    lastLocalMax = it;
            if (lastLocalMax != position.end())
                position.erase(lastLocalMax);
        }
    }

    switch (frame.fault) {
    case Fault::DropFragment:
        // Removes a middle fragment, so the first and the marked last one still arrive: of four,
        // the one with index 2 goes. Two or fewer have no middle and stay whole.
        if (image.size() > 2)
            image.erase(image.begin() + std::ptrdiff_t(image.size() / 2));
        break;
    case Fault::ReorderFragments:
        // The fragments keep their own indices, so index 1 is sent before index 0.
        if (image.size() > 1)
            std::swap(image[0], image[1]);
        break;
    case Fault::DuplicateFragment:
        image.insert(image.begin(), image.front());
        break;
    case Fault::LoseMarker:
        // The whole last fragment goes, not just its marker bit, so its payload is lost too.
        image.pop_back();
        break;
    case Fault::Profile1000:
        for (Fragment& fragment : image)
            fragment.profile = 0x1000;
        break;
    case Fault::EmptyMarker: {
        // A default fragment has the image kind but neither size elements nor payload: 20 bytes,
        // the 12-byte header and the kind.
        Fragment empty;
        empty.marker = true;
        image = {empty};
        break;
    }
    case Fault::Columns0:
    case Fault::Columns1:
    case Fault::Columns4097:
    case Fault::Columns65535:
    case Fault::Rows0: {
        // For Rows0 the true column count is kept, so that only the rows are wrong.
        const std::uint16_t columns = frame.fault == Fault::Columns0      ? 0
                                      : frame.fault == Fault::Columns1    ? 1
                                      : frame.fault == Fault::Columns4097 ? 4097
                                      : frame.fault == Fault::Columns65535 ? 65535
                                                                          : std::uint16_t(frame.image.columns);
        for (Fragment& fragment : image) {
            fragment.columns = columns;
            if (frame.fault == Fault::Rows0)
                fragment.rows = 0;
        }
        break;
    }
    default:
        break;
    }

    std::vector<Outgoing> out;
    auto addAll = [&out, &frame](std::vector<Fragment>& fragments) {
        for (Fragment& fragment : fragments) {
            if (frame.fault == Fault::WrongSsrc)
                fragment.ssrc = "QMDX";
            // As long as the real kinds, so the header layout does not change.
            if (frame.fault == Fault::UnknownKind)
                fragment.kind = "STREAMOF";
            fragment.timestamp = frame.timestamp;
            Bytes bytes = fragment.datagram();
            // Fifteen CSRC words would need 12 + 60 = 72 bytes; cutting the datagram to 40 makes
            // sure that they run past its end.
            if (frame.fault == Fault::CsrcCount15) {
                bytes[0] = std::uint8_t((bytes[0] & 0xF0) | 0x0F);
                bytes.resize(std::min<std::size_t>(bytes.size(), 40));
            }
            // In an image datagram the length field follows 12 header bytes, 8 kind bytes and the
            // 2-byte profile, hence offsets 22 and 23.
            if (frame.fault == Fault::ExtensionPastEnd && bytes.size() >= 24) {
                // L = 0xFFFF words, far beyond the datagram.
                bytes[22] = 0xFF;
                bytes[23] = 0xFF;
            }
            out.push_back({std::move(bytes), frame.fault == Fault::WrongSourcePort});
        }
    };
    addAll(image);
    addAll(position);
    // The whole frame is replaced by twelve beginnings of its first datagram, 0 to 11 bytes long,
    // each too short for the 12-byte fixed header.
    if (frame.fault == Fault::ShortDatagram) {
        std::vector<Outgoing> shortOnes;
        for (std::size_t size = 0; size < 12; ++size) {
            Bytes bytes = out.front().bytes;
            bytes.resize(size);
            shortOnes.push_back({bytes, false});
        }
        return shortOnes;
    }
    return out;
}

Device::Device(std::string address, std::uint16_t port) : m_Address(std::move(address)), m_Port(port) {}

Device::~Device()
{
    if (m_Socket >= 0)
        ::close(m_Socket);
    if (m_OtherSocket >= 0)
        ::close(m_OtherSocket);
}

bool Device::open(std::string& error)
{
    if (m_Socket >= 0)
        return true;
    // m_Port is both the request and the result: a requested 0 is replaced by the port the system
    // chose.
    m_Socket = boundSocket(m_Address, m_Port, m_Port, error);
    if (m_Socket < 0)
        return false;
    // Same address, but a port of the system's choice, so only the source port tells the two
    // senders apart.
    m_OtherSocket = boundSocket(m_Address, 0, m_OtherPort, error);
    return m_OtherSocket >= 0;
}

// A refused target leaves the previous one in place. Port 0 is refused because send() reads it as
// "no target set".
bool Device::setTarget(const std::string& address, std::uint16_t port)
{
    in_addr checked{};
    if (!loopbackAddress(address, checked) || port == 0)
        return false;
    m_TargetAddress = address;
    m_TargetPort = port;
    return true;
}

bool Device::send(const Bytes& datagram, bool fromOtherPort)
{
    const int handle = fromOtherPort ? m_OtherSocket : m_Socket;
    if (handle < 0 || m_TargetPort == 0)
        return false;
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_port = htons(m_TargetPort);
    if (!loopbackAddress(m_TargetAddress, target.sin_addr))
        return false;
    // Retries as long as the error is a passing one, with no upper limit; any other error ends the
    // call with false.
    for (;;) {
        const ssize_t sent = ::sendto(handle, datagram.data(), datagram.size(), 0,
                                      reinterpret_cast<const sockaddr*>(&target), sizeof target);
        if (sent == ssize_t(datagram.size()))
            return true;
        // The loopback queue is full for a moment: the receiver catches up.
        if (sent < 0 && (errno == ENOBUFS || errno == EAGAIN || errno == EINTR)) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            continue;
        }
        return false;
    }
}

// Stops at the first failure; the datagrams before it have already gone out.
bool Device::send(const std::vector<Outgoing>& datagrams)
{
    for (const Outgoing& datagram : datagrams)
        if (!send(datagram.bytes, datagram.fromOtherPort))
            return false;
    return true;
}

bool Device::send(const std::vector<Fragment>& fragments)
{
    for (const Fragment& fragment : fragments)
        if (!send(fragment.datagram()))
            return false;
    return true;
}

// Returns the number of frames sent completely. The run ends at the frame count, at the time limit
// or at the first failed send, whichever comes first. As the frame is built once, its fault is
// repeated in every frame.
std::uint32_t Device::run(const Run& run)
{
    using Clock = std::chrono::steady_clock;
    std::uint32_t sent = 0;
    // One frame, sent again and again: encoding a large image takes longer
    // than a fast frame period.
    FrameSpec spec;
    spec.image = makeImage(run.pattern, run.rows, run.columns);
    spec.fragmentSize = run.fragmentSize;
    spec.fault = run.fault;
    // The values are reproducible and stay within their bit widths: point 100 gets wedge 36,
    // position 3700 & 0x7FF = 1652, ratio 100900 and junk 4.
    for (std::size_t i = 0; i < run.positionPoints; ++i)
        spec.points.push_back({std::uint16_t(i % 64), std::uint16_t((i * 37) & 0x7FF),
                               std::uint32_t((i * 1009) & 0x3FFFF), std::uint8_t(i & 7)});
    std::vector<Outgoing> datagrams = frameDatagrams(spec);
    // The clock starts once the frame is ready: encoding a large image takes
    // longer than several frame periods, and a paced run that began late
    // would send the frames it missed in one burst, as no device does.
    const Clock::time_point start = Clock::now();
    const Clock::time_point end = start + run.timeLimit;
    // A period of 0 means unpaced: frames follow each other without waiting.
    const double period = run.framesPerSecond > 0 ? 1.0 / run.framesPerSecond : 0.0;
    // Unpaced frames are stamped as at 25 frames a second.
    const double ticksPerFrame = 90000.0 * (period > 0 ? period : 0.04);
    const auto at = [start](double seconds) {
        return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    for (std::uint32_t frame = 0; frame < run.frames; ++frame) {
        // Counted from the start of the run rather than from the previous frame, so one late frame
        // does not shift all later ones.
        const double frameStart = frame * period;
        if (period > 0) {
            // Checked before sleeping, so that the run does not wait for a frame due after the
            // limit. The second check covers unpaced runs and late wake-ups.
            if (at(frameStart) > end)
                break;
            std::this_thread::sleep_until(at(frameStart));
        }
        if (Clock::now() > end)
            break;
        // Derived from the frame number, so rounding does not add up; at 25 frames a second frame
        // 10 gets 36000. The mask lets the value wrap at 32 bits.
        const auto timestamp = std::uint32_t(std::uint64_t(double(frame) * ticksPerFrame) & 0xFFFFFFFFu);
        for (Outgoing& datagram : datagrams) {
            // The timestamp is patched into the encoded bytes, where datagram() put it, high byte
            // first. The shortest datagrams of ShortDatagram end before the field does and are
            // left alone.
            if (datagram.bytes.size() >= 8) {
                datagram.bytes[4] = std::uint8_t(timestamp >> 24);
                datagram.bytes[5] = std::uint8_t(timestamp >> 16);
                datagram.bytes[6] = std::uint8_t(timestamp >> 8);
                datagram.bytes[7] = std::uint8_t(timestamp);
            }
        }
        // A device streams at its line rate: the datagrams of a paced frame are
        // spread over most of its period instead of flooding the receiver.
        bool ok = true;
        // Waits only before every eighth datagram, which leaves small bursts but far fewer sleeps.
        // At 100 frames a second with 80 datagrams, number 40 waits until 4 ms after the frame's
        // start, and the last fifth of the period stays free.
        for (std::size_t i = 0; ok && i < datagrams.size(); ++i) {
            if (period > 0 && i % 8 == 0)
                std::this_thread::sleep_until(at(frameStart + 0.8 * period * double(i) / double(datagrams.size())));
            ok = send(datagrams[i].bytes, datagrams[i].fromOtherPort);
        }
        // A frame that broke off part-way is not counted.
        if (!ok)
            break;
        ++sent;
    }
    return sent;
}

} // namespace QmdSim

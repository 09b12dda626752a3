#pragma once

#include "QmdSim/Datagrams.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace QmdSim {

// What the device gets wrong on purpose, one fault per frame.
enum class Fault
{
    None,
    DropFragment,       // the middle image fragment is missing
    ReorderFragments,   // the first two image fragments swap places
    DuplicateFragment,  // the first image fragment comes twice
    LoseMarker,         // the image's marker fragment is missing
    LoseLastLocalMax,   // the last LOCALMAX fragment is missing
    WrongSsrc,          // every datagram has another SSRC
    UnknownKind,        // every datagram has another kind
    WrongSourcePort,    // every datagram comes from another port of the device address
    Profile1000,        // the extension has the profile 0x1000
    ShortDatagram,      // datagrams of 0 to 11 bytes
    CsrcCount15,        // CC = 15, past the end of a short datagram
    ExtensionPastEnd,   // the extension length reaches past the datagram
    EmptyMarker,        // a marker fragment without payload
    Columns0,
    Columns1,
    Columns4097,
    Columns65535,
    Rows0,
    CutBitStream,       // the compressed image loses its second half
    WedgeCountMismatch, // one WEDGEPOS index fewer than LOCALMAX words
};

std::vector<std::string> faultNames();
// False for an unknown name.
bool faultByName(const std::string& name, Fault& fault);

struct Outgoing
{
    Bytes bytes;
    bool fromOtherPort = false;
};

// One frame as the device sends it: the image's fragments, then (when there
// are points) the position packet's.
struct FrameSpec
{
    Image image;
    std::size_t fragmentSize = 1400;
    std::vector<PositionPoint> points;
    Fault fault = Fault::None;
    // The RTP time stamp of every datagram of the frame, as a video sender
    // stamps one frame: the same for all its fragments.
    std::uint32_t timestamp = 0;
};

std::vector<Outgoing> frameDatagrams(const FrameSpec& frame);

// The measuring device: a UDP socket bound to a loopback address and port
// that sends to one loopback receiver. Addresses outside 127.0.0.0/8 are
// refused.
class Device
{
public:
    Device(std::string address, std::uint16_t port);
    ~Device();
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    // Binds the device socket (port 0: any free port) and a second socket on
    // another port of the same address for wrong-sender faults.
    bool open(std::string& error);
    std::uint16_t port() const { return m_Port; }
    std::uint16_t otherPort() const { return m_OtherPort; }
    const std::string& address() const { return m_Address; }

    bool setTarget(const std::string& address, std::uint16_t port);

    bool send(const Bytes& datagram, bool fromOtherPort = false);
    bool send(const std::vector<Outgoing>& datagrams);
    bool send(const std::vector<Fragment>& fragments);

    struct Run
    {
        std::uint32_t frames = 250;
        // Upper bound of a run, whatever the frame count.
        std::chrono::milliseconds timeLimit{60000};
        // Frames per second, each frame's datagrams spread over most of its
        // period; 0 sends everything in one burst.
        double framesPerSecond = 25;
        std::uint32_t rows = 512;
        std::uint32_t columns = 2048;
        Pattern pattern = Pattern::Gradient;
        std::size_t fragmentSize = 1400;
        std::size_t positionPoints = 0;
        Fault fault = Fault::None;
    };
    // Sends frames paced by the frame rate; returns the frames sent. Each frame
    // carries the time of its start on a 90-kHz clock as its time stamp.
    std::uint32_t run(const Run& run);

private:
    std::string m_Address;
    std::uint16_t m_Port;
    std::uint16_t m_OtherPort = 0;
    int m_Socket = -1;
    int m_OtherSocket = -1;
    std::string m_TargetAddress;
    std::uint16_t m_TargetPort = 0;
};

} // namespace QmdSim

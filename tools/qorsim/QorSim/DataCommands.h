#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace QorSim {

class CSimulator;
class CSignalStreamState;

// A channel the simulated controller offers.
struct CSimChannel
{
    std::string name;
    std::string type;
    std::vector<std::string> axes;
};

// A bitmap the simulator received: the INT16 bits per pixel, width and height
// and the pixel bytes in wire order.
struct CSimBitmap
{
    std::string path;
    int16_t bitsPerPixel = 0;
    int16_t width = 0;
    int16_t height = 0;
    std::vector<uint8_t> bytes;
};

// What the data commands answer, set by tests, and the uploads received.
class CDataState
{
public:
    void setDumpText(const std::string& text);
    void setXmlText(const std::string& text);
    void setChannels(std::vector<CSimChannel> channels);
    // The grid: four integers, six reals and the data words.
    void setCorrectionGrid(std::vector<int32_t> integers, std::vector<float> values, std::vector<uint16_t> words,
                           bool odd);
    // How "GetCorrectionGrid" answers: with the grid, with a NAK, or with the
    // integers and reals but no data block.
    enum class CorrectionGridAnswer
    {
        Grid,
        Refused,
        WithoutData
    };
    void setCorrectionGridAnswer(CorrectionGridAnswer answer);

    std::vector<CSimChannel> channels() const;

    // Told of every data connection opened (id, channel, specifier) and
    // cancelled (id); set by the signal-stream commands, which stream on them.
    using ConnectionOpened = std::function<void(int32_t, const CSimChannel&, const std::string&)>;
    using ConnectionCancelled = std::function<void(int32_t)>;
    void setConnectionHooks(ConnectionOpened opened, ConnectionCancelled cancelled);
    // The signal-stream side installed with the default commands, or none.
    std::shared_ptr<CSignalStreamState> signalStreams() const;
    void setSignalStreams(std::shared_ptr<CSignalStreamState> streams);

    // While set, every "RequestTimedSignalStreamData" is refused with a NAK.
    void setRefuseDataRequests(bool refuse);
    // While not empty, the data request of this one channel is refused with a
    // NAK; the others stream.
    void setRefusedChannel(const std::string& channelName);
    // While set, every "LoadDataXml" is recorded and refused with a NAK.
    void setRefuseXmlLoads(bool refuse);

    std::vector<std::vector<uint8_t>> fonts() const;
    std::vector<CSimBitmap> bitmaps() const;
    // (origin, text) of each "LoadDataXml", (target, text) of each "ND_QorBuild".
    std::vector<std::pair<std::string, std::string>> xmlLoads() const;
    std::vector<std::pair<std::string, std::string>> builds() const;

private:
    friend std::shared_ptr<CDataState> installDataCommands(CSimulator& simulator);

    mutable std::mutex m_mutex;
    std::string m_dumpText = "usr.job.Demo {}\n";
    std::string m_xmlText = "<?xml version=\"1.0\"?><Data/>";
    std::vector<CSimChannel> m_channels{{"CommandedScannerPositionXYZ", "mmCartesianSample", {"X", "Y", "Z"}},
                                        {"TrackedLaserSwitchingTime", "digital32bit", {}}};
    std::vector<int32_t> m_gridIntegers{3, 3, 0, 0};
    std::vector<float> m_gridValues{-50.0f, -50.0f, 0.0f, 50.0f, 50.0f, 0.0f};
    std::vector<uint16_t> m_gridWords{0x0102, 0x0304};
    bool m_gridOdd = false;
    CorrectionGridAnswer m_gridAnswer = CorrectionGridAnswer::Grid;
    int32_t m_nextConnectionId = 1;
    ConnectionOpened m_connectionOpened;
    ConnectionCancelled m_connectionCancelled;
    std::shared_ptr<CSignalStreamState> m_signalStreams;
    std::vector<std::vector<uint8_t>> m_fonts;
    std::vector<CSimBitmap> m_bitmaps;
    std::vector<std::pair<std::string, std::string>> m_xmlLoads;
    std::vector<std::pair<std::string, std::string>> m_builds;
    bool m_refuseDataRequests = false;
    bool m_refuseXmlLoads = false;
    std::string m_refusedChannel;
};

// Registers the data commands: ND_QorBuild, ND_QorDump, XMLDump, LoadDataXml,
// FontUpload, SetBitmap, GetCorrectionGrid, QueryTimedSignalStreamChannelTypes,
// RequestTimedSignalStreamData (a channel not in the list is refused with a
// NAK) and CancelTimedSignalStreamData.
std::shared_ptr<CDataState> installDataCommands(CSimulator& simulator);

} // namespace QorSim

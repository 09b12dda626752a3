// qmdsim: a measuring device on a loopback address that streams compressed
// images and position packets as RTP datagrams to one receiver.
#include "QmdSim/Device.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: qmdsim --device ADDRESS:PORT --to ADDRESS:PORT [--fps N] [--frames N] [--seconds N]\n"
                 "              [--burst] [--rows N] [--columns N] [--fragment BYTES] [--points N]\n"
                 "              [--pattern gradient|constant|noise|near-zero|near-full] [--fault NAME]\n"
                 "Loopback addresses only. Faults:");
    for (const std::string& name : QmdSim::faultNames())
        std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
}

bool splitAddress(const std::string& text, std::string& address, std::uint16_t& port)
{
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos)
        return false;
    address = text.substr(0, colon);
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str() + colon + 1, &end, 10);
    if (!end || *end || value > 65535)
        return false;
    port = std::uint16_t(value);
    return true;
}

bool number(const char* text, double low, double high, double& value)
{
    char* end = nullptr;
    value = std::strtod(text, &end);
    return end && !*end && value >= low && value <= high;
}

} // namespace

int main(int argc, char** argv)
{
    std::string deviceAddress = "127.0.0.2";
    std::uint16_t devicePort = 5004;
    std::string targetAddress;
    std::uint16_t targetPort = 0;
    QmdSim::Device::Run run;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        double number_ = 0;
        bool ok = true;
        if (option == "--burst") {
            run.framesPerSecond = 0;
            continue;
        }
        if (!value) {
            usage();
            return 2;
        }
        ++i;
        if (option == "--device") {
            ok = splitAddress(value, deviceAddress, devicePort);
        } else if (option == "--to") {
            ok = splitAddress(value, targetAddress, targetPort);
        } else if (option == "--fps") {
            ok = number(value, 0.1, 100000, run.framesPerSecond);
        } else if (option == "--frames") {
            ok = number(value, 1, 1e9, number_);
            run.frames = std::uint32_t(number_);
        } else if (option == "--seconds") {
            ok = number(value, 0.001, 86400, number_);
            run.timeLimit = std::chrono::milliseconds(std::int64_t(number_ * 1000));
        } else if (option == "--rows") {
            ok = number(value, 1, 65535, number_);
            run.rows = std::uint32_t(number_);
        } else if (option == "--columns") {
            ok = number(value, 2, 65535, number_);
            run.columns = std::uint32_t(number_);
        } else if (option == "--fragment") {
            ok = number(value, 1, 65000, number_);
            run.fragmentSize = std::size_t(number_);
        } else if (option == "--points") {
            ok = number(value, 0, 1e6, number_);
            run.positionPoints = std::size_t(number_);
        } else if (option == "--pattern") {
            const std::string name = value;
            ok = true;
            if (name == "gradient")
                run.pattern = QmdSim::Pattern::Gradient;
            else if (name == "constant")
                run.pattern = QmdSim::Pattern::Constant;
            else if (name == "noise")
                run.pattern = QmdSim::Pattern::Noise;
            else if (name == "near-zero")
                run.pattern = QmdSim::Pattern::NearZero;
            else if (name == "near-full")
                run.pattern = QmdSim::Pattern::NearFull;
            else
                ok = false;
        } else if (option == "--fault") {
            ok = QmdSim::faultByName(value, run.fault);
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "qmdsim: bad option %s %s\n", option.c_str(), value);
            usage();
            return 2;
        }
    }
    if (targetAddress.empty()) {
        usage();
        return 2;
    }
    QmdSim::Device device(deviceAddress, devicePort);
    std::string error;
    if (!device.open(error) || !device.setTarget(targetAddress, targetPort)) {
        std::fprintf(stderr, "qmdsim: %s\n", error.empty() ? "the receiver must be a loopback address" : error.c_str());
        return 1;
    }
    std::printf("qmdsim: device %s:%u sending to %s:%u\n", deviceAddress.c_str(), unsigned(device.port()),
                targetAddress.c_str(), unsigned(targetPort));
    std::fflush(stdout);
    const std::uint32_t sent = device.run(run);
    std::printf("qmdsim: %u frames sent\n", sent);
    return 0;
}

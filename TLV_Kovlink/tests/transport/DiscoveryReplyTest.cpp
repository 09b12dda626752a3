#include "TLV_Kovlink/transport/DiscoveryReply.h"

#include <gtest/gtest.h>

#include <string>

using namespace TLV_Kovlink;

namespace {

std::string reply(const std::string& xml, const std::string& header = "VELTRANO_PORTINFO  ")
{
    return header + '?' + xml + '\0';
}

struct ReplyCase
{
    const char* name;
    std::string bytes;
    bool accepted;
    const char* hostName;
    int32_t remoteControlPort;
    int32_t controllerInfoPort;
    const char* occupiedBy;
};

void PrintTo(const ReplyCase& c, std::ostream* out)
{
    *out << c.name;
}

class DiscoveryReplyCases : public ::testing::TestWithParam<ReplyCase>
{
};

TEST_P(DiscoveryReplyCases, ReadsHeaderPortsAndOccupant)
{
    const ReplyCase& c = GetParam();
    CDiscoveryReply parsed;
    ASSERT_EQ(parsed.parse(c.bytes.data(), c.bytes.size()), c.accepted);
    if (!c.accepted)
        return;
    EXPECT_EQ(parsed.hostName(), c.hostName);
    EXPECT_EQ(parsed.remoteControlPort(), c.remoteControlPort);
    EXPECT_EQ(parsed.controllerInfoPort(), c.controllerInfoPort);
    EXPECT_EQ(parsed.occupiedBy(), c.occupiedBy);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, DiscoveryReplyCases,
    ::testing::Values(
        ReplyCase{"RemoteControl", reply(R"(<Ports HostName="sim"><S No="40001" Service="Remote Control"/></Ports>)"),
                  true, "sim", 40001, 0, ""},
        ReplyCase{"BothServices",
                  reply(R"(<Ports HostName="qor-7"><A No="40000" Service="Controller Info"/>)"
                        R"(<B No="40001" Service="Remote Control"/><C No="5" Service="Other"/></Ports>)"),
                  true, "qor-7", 40001, 40000, ""},
        ReplyCase{"Occupied",
                  reply(R"(<Ports HostName="sim"><S No="40001" Service="Remote Control">)"
                        R"(<OccupiedBy IP="10.0.0.9"/></S></Ports>)"),
                  true, "sim", 40001, 0, "10.0.0.9"},
        ReplyCase{"NoServicesStillAccepted", reply(R"(<Ports HostName="sim"/>)"), true, "sim", 0, 0, ""},
        ReplyCase{"ServiceWithoutNoIgnored", reply(R"(<Ports HostName="sim"><S Service="Remote Control"/></Ports>)"),
                  true, "sim", 0, 0, ""},
        ReplyCase{"PortNotANumber", reply(R"(<Ports HostName="sim"><S No="4x" Service="Remote Control"/></Ports>)"),
                  true, "sim", 0, 0, ""},
        ReplyCase{"MissingHostName", reply(R"(<Ports><S No="40001" Service="Remote Control"/></Ports>)"), false,
                  "", 0, 0, ""},
        ReplyCase{"OtherRoot", reply(R"(<Port HostName="sim"/>)"), false, "", 0, 0, ""},
        ReplyCase{"WrongHeader", reply(R"(<Ports HostName="sim"/>)", "VELTRANO_PORTLIST  "), false, "", 0, 0, ""},
        ReplyCase{"HeaderOnly", std::string("VELTRANO_PORTINFO  "), false, "", 0, 0, ""},
        ReplyCase{"BrokenXml", reply(R"(<Ports HostName="sim"><S No="1")"), false, "", 0, 0, ""},
        // The XML ends with the datagram even without its NUL: nothing behind it is read.
        ReplyCase{"UnterminatedAtDatagramEnd", std::string("VELTRANO_PORTINFO   <Ports HostName=\"x\"/>"), true,
                  "x", 0, 0, ""}),
    [](const ::testing::TestParamInfo<ReplyCase>& info) { return std::string(info.param.name); });

TEST(DiscoveryReply, StopsAtReceivedLengthEvenWhenMoreBytesFollowInMemory)
{
    // The buffer holds a complete reply, but only a truncated part of it was received.
    const std::string whole = reply(R"(<Ports HostName="sim"><S No="40001" Service="Remote Control"/></Ports>)");
    CDiscoveryReply parsed;
    EXPECT_FALSE(parsed.parse(whole.data(), 30));
}

TEST(DiscoveryReply, CutsLongHostNameAndOccupant)
{
    const std::string name(200, 'h');
    const std::string bytes = reply("<Ports HostName=\"" + name
                                    + R"("><S No="1" Service="Remote Control"><OccupiedBy IP="123.123.123.123.99"/></S></Ports>)");
    CDiscoveryReply parsed;
    ASSERT_TRUE(parsed.parse(bytes.data(), bytes.size()));
    EXPECT_EQ(parsed.hostName(), std::string(127, 'h'));
    EXPECT_EQ(parsed.occupiedBy(), "123.123.123.123.");
}

} // namespace

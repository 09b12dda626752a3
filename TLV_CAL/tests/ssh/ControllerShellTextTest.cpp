// How the maintenance pages read the controller's shell output and build the
// words of their commands.
#include "TLV_CAL/ssh/ControllerShellText.h"
#include "TLV_CAL/ssh/QorSsh.h"

#include <gtest/gtest.h>

using namespace TLV_CAL;

namespace {

std::string show(const std::optional<QString>& value)
{
    return value ? "\"" + value->toStdString() + "\"" : "absent";
}

std::string show(const std::array<int, 4>& value)
{
    return std::to_string(value[0]) + "," + std::to_string(value[1]) + "," + std::to_string(value[2]) + ","
           + std::to_string(value[3]);
}

const char* const ETH0 = "eth0      Link encap:Ethernet  HWaddr 00:1A:2B:3C:4D:50  \n"
                         "          inet addr:10.0.0.5  Bcast:10.0.0.255  Mask:255.0.0.0\n"
                         "          UP BROADCAST RUNNING MULTICAST  MTU:1500  Metric:1\n";

} // namespace

TEST(ControllerShellText, ReadsAddressNetmaskAndTheFirstRouteLinesThirdField)
{
    const struct
    {
        const char* interfaceOutput;
        const char* routeOutput;
        const char* address;
        const char* netmask;
        const char* gateway;
    } cases[] = {
        {ETH0, "default via 10.0.0.1 dev eth0 \n10.0.0.0/8 dev eth0 scope link\n", "\"10.0.0.5\"", "\"255.0.0.0\"",
         "\"10.0.0.1\""},
        // The first line, whatever it is.
        {ETH0, "10.0.0.0/8 dev eth0 scope link\ndefault via 10.0.0.1 dev eth0\n", "\"10.0.0.5\"", "\"255.0.0.0\"",
         "\"eth0\""},
        {ETH0, "", "\"10.0.0.5\"", "\"255.0.0.0\"", "absent"},
        // Three parts or fewer give no gateway.
        {ETH0, "default dev eth0\n", "\"10.0.0.5\"", "\"255.0.0.0\"", "absent"},
        {"inet addr:192.168.1.10  Bcast:192.168.1.255\n", "default via 192.168.1.1 dev eth1", "\"192.168.1.10\"",
         "absent", "\"192.168.1.1\""},
        // Only lines that begin with it count; a later match wins.
        {"  Mask:1.2.3.4 inet addr:9.9.9.9\ninet addr:1.1.1.1 addr:2.2.2.2 Mask:255.255.0.0 Mask:255.0.0.0", "",
         "\"2.2.2.2\"", "\"255.0.0.0\"", "absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interfaceOutput);
        const auto info = parseInterfaceInfo(QString::fromLatin1(c.interfaceOutput), QString::fromLatin1(c.routeOutput));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(show(info->address), c.address);
        EXPECT_EQ(show(info->netmask), c.netmask);
        EXPECT_EQ(show(info->gateway), c.gateway);
    }
}

TEST(ControllerShellText, InterfaceOutputWithoutInetAddrLineGivesNothing)
{
    for (const char* output : {"", "eth1      Link encap:Ethernet\n          UP BROADCAST MULTICAST\n",
                               "inet6 addr: fe80::1/64 Scope:Link\n", "Inet addr:10.0.0.5\n"})
        EXPECT_FALSE(parseInterfaceInfo(QString::fromLatin1(output), QStringLiteral("default via 1.2.3.4 dev eth0"))
                         .has_value())
            << output;
}

TEST(ControllerShellText, DottedAddressNeedsExactlyFourParts)
{
    const struct
    {
        const char* text;
        const char* values;
    } cases[] = {
        {"10.0.0.5", "10,0,0,5"},     {"255.255.255.0", "255,255,255,0"}, {"1.2.3", "0,0,0,0"},
        {"1.2.3.4.5", "0,0,0,0"},     {"", "0,0,0,0"},                    {"eth0", "0,0,0,0"},
        {"1.x.3.", "1,0,3,0"},        {"300.2.3.4", "300,2,3,4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(show(parseDottedAddress(QString::fromLatin1(c.text))), c.values) << c.text;
}

TEST(ControllerShellText, NamesInterfacesByIndex)
{
    EXPECT_EQ(networkInterfaceName(0), QStringLiteral("eth0"));
    EXPECT_EQ(networkInterfaceName(1), QStringLiteral("eth1"));
    EXPECT_EQ(networkInterfaceName(4), QStringLiteral("eth4"));
    EXPECT_EQ(networkInterfaceName(5), QStringLiteral("unknown"));
    EXPECT_EQ(networkInterfaceName(static_cast<unsigned>(-1)), QStringLiteral("unknown"));
}

TEST(ControllerShellText, RescueSystemIsTheHostNameEndingInLowerCaseRescue)
{
    EXPECT_TRUE(isRescueHostName(QStringLiteral("qor-7_rescue\n")));
    EXPECT_TRUE(isRescueHostName(QStringLiteral("  _rescue  ")));
    EXPECT_FALSE(isRescueHostName(QStringLiteral("qor-7_Rescue")));
    EXPECT_FALSE(isRescueHostName(QStringLiteral("qor-7_rescue-2")));
    EXPECT_FALSE(isRescueHostName(QString()));
}

TEST(ControllerShellText, HostNamesFollowTheLabelRulesOfRfc1123)
{
    for (const QString& name : {QStringLiteral("qor-9"), QStringLiteral("a"), QStringLiteral("QOR7.lab"),
                                QStringLiteral("9"), QStringLiteral("a-b-c.d-e"), QStringLiteral("x.y.z"),
                                QString(63, QLatin1Char('x'))})
        EXPECT_TRUE(isValidHostName(name)) << name.toStdString();
    for (const QString& name :
         {QStringLiteral("a;reboot"), QStringLiteral("x y"), QString(), QString(64, QLatin1Char('x')),
          QStringLiteral("qor\n"), QStringLiteral("$(reboot)"), QStringLiteral("q\u00f6r"), QStringLiteral("a'b"),
          QStringLiteral("a/b"), QStringLiteral("-n"), QStringLiteral("-e"), QStringLiteral("-E"),
          QStringLiteral("-qor"), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("..."),
          QStringLiteral(".qor"), QStringLiteral("qor."), QStringLiteral("qor..lab"), QStringLiteral("qor-"),
          QStringLiteral("qor.-lab"), QStringLiteral("qor-.lab"), QStringLiteral("QOR_7"), QStringLiteral(" qor2 ")})
        EXPECT_FALSE(isValidHostName(name)) << name.toStdString();
}

TEST(ControllerShellText, AHostNameFaultIsTheFirstRuleTheNameBreaks)
{
    const struct
    {
        QString name;
        HostNameFault fault;
    } cases[] = {
        {QStringLiteral("qor-9.lab"), HostNameFault::None},
        {QStringLiteral("-rf"), HostNameFault::HyphenAtEdge},
        {QStringLiteral("qor.lab-"), HostNameFault::HyphenAtEdge},
        {QString(), HostNameFault::Empty},
        {QString(64, QLatin1Char('x')), HostNameFault::TooLong},
        // Characters before dots, dots before hyphens.
        {QStringLiteral("-a;b"), HostNameFault::BadCharacter},
        {QStringLiteral("-a..b"), HostNameFault::EmptyPart},
        {QStringLiteral("."), HostNameFault::EmptyPart},
        {QStringLiteral("q\u00f6r"), HostNameFault::BadCharacter},
    };
    for (const auto& c : cases)
        EXPECT_EQ(hostNameFault(c.name), c.fault) << c.name.toStdString();
    EXPECT_EQ(firstBadHostNameCharacter(QStringLiteral("-a;b c")), QLatin1Char(';'));
    EXPECT_TRUE(firstBadHostNameCharacter(QStringLiteral("qor-9.lab")).isNull());
}

TEST(ControllerShellText, NetworkSettingsNeedAContiguousNetmaskAndHostsOfOneNetwork)
{
    const struct
    {
        const char* address;
        const char* netmask;
        const char* gateway;
        const char* problem; // start of the reason, empty when the settings are sound
    } cases[] = {
        {"192.168.1.20", "255.255.255.0", "192.168.1.1", ""},
        {"10.1.2.3", "255.0.0.0", "", ""},
        {"10.1.2.3", "255.255.255.254", "0.0.0.0", ""},
        {"192.168.100.20", "255.255.0.255", "", "The netmask 255.255.0.255 is not contiguous"},
        {"192.168.1.20", "0.0.0.0", "", "The netmask 0.0.0.0 is not contiguous"},
        {"192.168.1.20", "255.255.255.256", "", "The netmask 255.255.255.256 is not four numbers"},
        {"192.168.1.0", "255.255.255.0", "", "The IP address 192.168.1.0 is not a host address"},
        {"192.168.1.255", "255.255.255.0", "", "The IP address 192.168.1.255 is not a host address"},
        {"0.1.2.3", "255.0.0.0", "", "The IP address 0.1.2.3 is not a host address"},
        {"224.0.0.5", "255.255.255.0", "", "The IP address 224.0.0.5 is not a host address"},
        {"192.168.1.", "255.255.255.0", "", "The IP address 192.168.1. is not four numbers"},
        {"192.168.1.20", "255.255.255.0", "192.168.2.1", "The gateway 192.168.2.1 is not another host"},
        {"192.168.1.20", "255.255.255.0", "192.168.1.20", "The gateway 192.168.1.20 is not another host"},
        {"192.168.1.20", "255.255.255.0", "192.168.1.255", "The gateway 192.168.1.255 is not another host"},
    };
    for (const auto& c : cases) {
        const QString problem = TLV_CAL::networkSettingsProblem(QString::fromLatin1(c.address),
                                                                QString::fromLatin1(c.netmask),
                                                                QString::fromLatin1(c.gateway));
        if (*c.problem)
            EXPECT_TRUE(problem.startsWith(QLatin1String(c.problem))) << c.address << " " << c.netmask << ": "
                                                                       << problem.toStdString();
        else
            EXPECT_TRUE(problem.isEmpty()) << c.address << " " << c.netmask << ": " << problem.toStdString();
    }
}

TEST(ControllerShellText, AutoloadListingAndAutoSelectFile)
{
    EXPECT_EQ(parseAutoloadJobList(QStringLiteral("a.jobx\nb c.jobx\n\n")),
              (QStringList{QStringLiteral("a.jobx"), QStringLiteral("b c.jobx")}));
    EXPECT_EQ(parseAutoloadJobList(QString()), QStringList());
    // A controller's listing names only files of the auto-load folder.
    QStringList refused;
    EXPECT_EQ(parseAutoloadJobList(QStringLiteral("../../etc/shadow.jobx\nok.jobx\n/etc/x.jobx\n..\na\tb.jobx\n.\n"),
                                   &refused),
              QStringList{QStringLiteral("ok.jobx")});
    EXPECT_EQ(refused, (QStringList{QStringLiteral("../../etc/shadow.jobx"), QStringLiteral("/etc/x.jobx"),
                                    QStringLiteral(".."), QStringLiteral("a\tb.jobx"), QStringLiteral(".")}));
    EXPECT_TRUE(isPlainFileName(QStringLiteral("o'k; x.jobx")));
    EXPECT_TRUE(isPlainFileName(QStringLiteral("..x.jobx")));

    EXPECT_EQ(autoSelectJobFromFile(QStringLiteral("a\n")), QStringLiteral("a.jobx"));
    EXPECT_EQ(autoSelectJobFromFile(QString()), QStringLiteral(".jobx"));
    EXPECT_EQ(autoSelectEntry(QStringLiteral("a.jobx")), QStringLiteral("a"));
    EXPECT_EQ(autoSelectEntry(QStringLiteral("x.jobx.jobx")), QStringLiteral("x"));
    EXPECT_EQ(autoSelectEntry(QStringLiteral("A.JOBX")), QStringLiteral("A.JOBX"));
}

TEST(ControllerShellText, QuotedWordsStayOneLiteralWord)
{
    EXPECT_EQ(insideSingleQuotes(QStringLiteral("o'k; x.jobx")), QStringLiteral("o'\\''k; x.jobx"));
    EXPECT_EQ(insideSingleQuotes(QStringLiteral("plain.jobx")), QStringLiteral("plain.jobx"));
    // Plain words go into the commands unchanged, so plain values give the
    // documented command lines byte for byte.
    for (const char* word : {"192.168.1.20", "eth1", "address=10.0.0.5", "2026-12-15T10:40:00", "qor-9"})
        EXPECT_EQ(CQorSsh::shellQuote(word), word);
    EXPECT_EQ(CQorSsh::shellQuote("o'k; x"), "'o'\\''k; x'");
}

TEST(ControllerShellText, ProductionNumberIsBytesThreeToFiveLeastSignificantFirst)
{
    const struct
    {
        const char* digits;
        const char* number;
    } cases[] = {
        {"001122030405060708", "328707"},
        {"00112203040506", "328707"},
        {"0011220304ff", "16712707"},
        {"000000ffffff", "16777215"},
        {"", "0"},
        {"zz1122030405", "0"},
        {"0", "0"},
        // Too short or broken bytes count as 0; nothing fails.
        {"00112", "0"},
        {"0011220304", "1027"},
        {"001122zz0405", "328704"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(productionNumberFromHex(QString::fromLatin1(c.digits)).toStdString(), c.number) << c.digits;
}

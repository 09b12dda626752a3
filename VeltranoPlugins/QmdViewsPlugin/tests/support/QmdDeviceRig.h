#pragma once

// The plug-in object with a host of its own, the device simulator sending to
// its receiver over loopback, and simulated controllers whose "sys.IpEth1"
// names the device simulator's address, connected as the program connects them.
#include "support/ControllerFixture.h"
#include "support/TestHost.h"

#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include "QmdSim/Device.h"
#include "QorSim/LoopbackAddress.h"
#include "QorSim/NodeTree.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TestSupport/WaitBounds.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

class QmdDeviceRig : public ::testing::Test
{
protected:
    struct Scaling
    {
        std::optional<float> calibration = 2.0f;
        std::vector<std::optional<float>> offsets = {100.0f, 200.0f, 300.0f, 400.0f};
    };

    void SetUp() override
    {
        device = std::make_unique<QmdSim::Device>(QorSim::uniqueLoopbackAddress(), 0);
        std::string error;
        ASSERT_TRUE(device->open(error)) << error;
        localAddress = QString::fromStdString(QorSim::uniqueLoopbackAddress());
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress(localAddress), 0));
        localPort = probe.localPort();
        probe.close();
        ASSERT_TRUE(device->setTarget(localAddress.toStdString(), localPort));
        ASSERT_TRUE(documents.isValid());
        host = std::make_unique<TestHost>(documents.path() + QLatin1Char('/'));
        writeSettings();
        list = std::make_unique<TLV_CAL::CSystemControllerList>();
        plugin = std::make_unique<CQmdViewsPlugin>();
        plugin->setPluginHost(host.get());
    }

    // The plug-in's message handler outlives the test's host: it is handed
    // one that lives as long as the process.
    void TearDown() override
    {
        plugin.reset();
        list.reset();
        static QTemporaryDir idleDocuments;
        static TestHost idle(idleDocuments.path() + QLatin1Char('/'));
        static CQmdViewsPlugin* idlePlugin = new CQmdViewsPlugin;
        idlePlugin->setPluginHost(&idle);
        idle.messages.clear();
    }

    QString deviceAddress() const { return QString::fromStdString(device->address()); }

    void writeSettings()
    {
        QDir().mkpath(documents.path() + QStringLiteral("/Config"));
        QFile file(documents.path() + QStringLiteral("/Config/QmdPlugins.ini"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QStringLiteral("[Settings]\nimageDecoderThreads=1\n"
                                  "[UDPConnection]\nLocalIpAddress=%2\nLocalIpPort=%3\n"
                                  "QmdDataIpAddress=%4\nQmdDataIpPort=%5\n")
                       .arg(localAddress)
                       .arg(localPort)
                       .arg(deviceAddress())
                       .arg(device->port())
                       .toUtf8());
    }

    // A controller simulator serving the Qmd device "qmd1" whose "sys.IpEth1"
    // holds `ipEth1` (the device simulator's address when empty); started.
    std::unique_ptr<TLV_CAL_Tests::CSimulatedController> serve(const Scaling& scaling, bool active = true,
                                                                 const std::string& ipEth1 = std::string())
    {
        auto sim = std::make_unique<TLV_CAL_Tests::CSimulatedController>();
        QorSim::CNodeTree& tree = sim->nodes->tree();
        tree.setIpEth1(ipEth1.empty() ? device->address() : ipEth1);
        tree.addQmdDevice("qmd1", active, scaling.calibration, scaling.offsets);
        EXPECT_TRUE(sim->simulator.start()) << sim->simulator.errorText();
        return sim;
    }

    // Connects the program's way; the library's handle of the controller.
    HController connect(TLV_CAL_Tests::CSimulatedController& sim)
    {
        const int before = list->size();
        list->add(sim.identifier());
        if (list->size() == before)
            return TLV_INVALID_HANDLE_VALUE;
        TLV_CAL::CAbstractSystemController* controller = list->last();
        if (!TLV_CAL_Tests::connectWithTree(controller))
            return TLV_INVALID_HANDLE_VALUE;
        return controller->getControllerHandle();
    }

    // One frame with position points of the given wedges and raw positions.
    void sendPoints(const std::vector<QmdSim::PositionPoint>& points)
    {
        QmdSim::FrameSpec frame;
        frame.image = QmdSim::makeImage(QmdSim::Pattern::Constant, 2, 4);
        frame.points = points;
        ASSERT_TRUE(device->send(QmdSim::frameDatagrams(frame)));
    }

    // The distances of the samples of the next position packet: its points
    // (the first gives no sample) at raw position `raw`, one per wedge.
    QList<float> distancesOf(const std::vector<std::uint16_t>& wedges, std::uint16_t raw)
    {
        QSignalSpy samples(plugin.get(), &CQmdViewsPlugin::newMeasuredData);
        std::vector<QmdSim::PositionPoint> points{{0, 0, 1, 0}};
        for (std::uint16_t wedge : wedges)
            points.push_back({wedge, raw, 5, 0});
        QList<float> distances;
        // The receiver may still be binding its socket: send until heard.
        for (int attempt = 0; attempt < 20 && samples.isEmpty(); ++attempt) {
            sendPoints(points);
            samples.wait(500);
        }
        if (samples.isEmpty())
            return distances;
        for (const QVector4D& sample : samples.first().first().value<QVector<QVector4D>>())
            distances.append(sample.z());
        return distances;
    }

    std::unique_ptr<QmdSim::Device> device;
    QString localAddress;
    quint16 localPort = 0;
    QTemporaryDir documents;
    std::unique_ptr<TestHost> host;
    std::unique_ptr<TLV_CAL::CSystemControllerList> list;
    std::unique_ptr<CQmdViewsPlugin> plugin;
};

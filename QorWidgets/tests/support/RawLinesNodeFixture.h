#pragma once

#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "support/FrameProxyFixture.h"

#include "QorSim/RawLinesTriggers.h"

#include <QByteArray>
#include <QStringList>

#include <memory>
#include <string>
#include <vector>

namespace RawLinesNodeTesting {

// Raw-lines job nodes on the simulator: "usr.job.Lines" with "..data",
// "..clear" and "..create_from_subnodes" that the simulated controller acts
// on, and the other jobs of CRawLinesTriggers::loadFixture.
class RawLinesNodeTest : public FrameProxyTesting::FrameProxyTest
{
protected:
    // initial: the data value, big-endian words.
    void setUpNodes(const QByteArray& initial)
    {
        triggers = QorSim::installRawLinesTriggers(nodes, writes);
        triggers->loadFixture(std::vector<uint8_t>(initial.begin(), initial.end()));
        writes->setValueStore(std::shared_ptr<QorSim::CNodeTree>(nodes, &nodes->tree()));
        writes->setEchoNodeModified(true);
        FrameProxyTest::SetUp();
    }

    QByteArray simulatorValue(const char* path) const
    {
        std::string type;
        QorSim::CSimValue value;
        nodes->tree().nodeInfo(path, type, value);
        return QByteArray(reinterpret_cast<const char*>(value.bytes.data()), int(value.bytes.size()));
    }
    // Waits until the library's cache of the node holds the bytes (controller order).
    bool waitForCachedValue(const char* path, const QByteArray& expected)
    {
        return waitFor([&]() { return CKovlinkQUtils::getBinaryVariableValue(ctrl, node(path)) == expected; });
    }
    void writeAsOtherClient(const char* path, const QByteArray& bytes)
    {
        triggers->writeAsOtherClient(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // The BIN payloads of the recorded ND_Set frames, in order.
    std::vector<QByteArray> binWrites() const
    {
        std::vector<QByteArray> result;
        for (const auto& items : argumentsOf("ND_Set"))
            for (const std::string& item : items) {
                if (item.compare(0, 3, "BIN") != 0)
                    continue;
                QByteArray bytes;
                for (const QString& hex : QString::fromStdString(item).mid(3).split(' ', Qt::SkipEmptyParts))
                    bytes.append(char(hex.toInt(nullptr, 16)));
                result.push_back(bytes);
            }
        return result;
    }
    size_t booleanWrites() const
    {
        size_t count = 0;
        for (const auto& items : argumentsOf("ND_Set"))
            for (const std::string& item : items)
                count += item == "BOOLEAN 1" ? 1 : 0;
        return count;
    }

    std::shared_ptr<QorSim::CRawLinesTriggers> triggers;
};

} // namespace RawLinesNodeTesting

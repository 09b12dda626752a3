#pragma once

#include "support/ControllerFixture.h"

#include "QorSim/FrameLog.h"
#include "TLV_Kovlink/api/Kovlink.h"
#include "TestSupport/WaitBounds.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QUndoStack;

namespace QorSim {
class CNodeEditingCommands;
class CNodeTree;
} // namespace QorSim

namespace TLV_CAL {
class CAbstractNode;
class CAbstractSystemController;
} // namespace TLV_CAL

namespace CommandTests {

// Inside a start-up scenario: the lifetime manager prepared, a simulated
// controller that edits its tree as a controller does, added to the
// application's controller list and connected with its tree mirrored.
class CCommandFixture
{
public:
    explicit CCommandFixture(const std::function<void(QorSim::CNodeTree&)>& prepareTree = {});
    ~CCommandFixture();

    bool ready() const { return m_ready; }
    QUndoStack* stack() const;
    TLV_CAL::CAbstractSystemController* controller() const { return m_controller; }
    QorSim::CNodeTree& tree();
    QorSim::CNodeEditingCommands& editing() { return *m_editing; }
    TLV_CAL_Tests::CSimulatedController& sim() { return m_sim; }
    // Takes the controller out of the application's list (it is deleted).
    void removeController();

    // The node of the path, mirrored with its subtree; null when absent.
    TLV_CAL::CAbstractNode* node(const QString& path, int timeoutMs = TestSupport::WaitBoundMs);
    // Waits for the end of the operation and for the notifications the
    // controller sent before its answer; true when it succeeded.
    bool finished(quint32 operationId, int timeoutMs = TestSupport::WaitBoundMs);
    bool exists(const QString& path) const;
    bool disconnectAndReconnect();

    // Frames of a command recorded after the mark; the mark moves on.
    std::vector<QorSim::CRecordedFrame> framesSinceMark(const std::string& command);
    void mark();
    // The first NAME argument of each of them.
    QStringList pathsSinceMark(const std::string& command);

private:
    TLV_CAL_Tests::CSimulatedController m_sim;
    std::shared_ptr<QorSim::CNodeTree> m_tree;
    std::shared_ptr<QorSim::CNodeEditingCommands> m_editing;
    TLV_CAL::CAbstractSystemController* m_controller = nullptr;
    QSet<quint32> m_succeeded;
    QSet<quint32> m_failed;
    int m_barriers = 0;
    size_t m_mark = 0;
    bool m_ready = false;
};

// Text of a frame's argument (NAME or STRING), empty otherwise.
QString textArgument(const QorSim::CRecordedFrame& frame, int argument);

} // namespace CommandTests

#include "Veltrano3/scene/OnTheFlySceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/scene/TransformSceneNode.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

namespace {

using Slot = void (COnTheFlySceneNode::*)(QObject*);

struct FollowedVariable
{
    const char* name;
    Slot slot;
};

const FollowedVariable Variables[] = {
    {"off0_x", &COnTheFlySceneNode::offsetXChanged},
    {"off0_y", &COnTheFlySceneNode::offsetYChanged},
    {"off0_z", &COnTheFlySceneNode::offsetZChanged},
};

} // namespace

COnTheFlySceneNode::COnTheFlySceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGeometricSceneNode(parent, owner)
{
}

COnTheFlySceneNode::~COnTheFlySceneNode() = default;

bool COnTheFlySceneNode::followsOffsetZ() const
{
    TLV_CAL::CAbstractSystemController* controller = jobNodeController();
    return controller && controller->getQorType() == 1;
}

void COnTheFlySceneNode::createVariableConnections()
{
    TLV_Common::CSmartCounter counting(updateCounter());
    {
        CSignalBlocker blocking(this);
        CGeometricSceneNode::createVariableConnections();
        const bool withZ = followsOffsetZ();
        for (const FollowedVariable& variable : Variables) {
            if (variable.slot == &COnTheFlySceneNode::offsetZChanged && !withZ)
                continue;
            TLV_CAL::CVariableNode* node = findJobVariable(QLatin1String(variable.name));
            if (!node)
                continue;
            connect(node, &TLV_CAL::CVariableNode::nodeValueChanged, this, variable.slot, Qt::UniqueConnection);
            (this->*variable.slot)(node);
        }
    }
    updateModelMatrix();
}

// All three are let go whatever the board type is now, so that no
// connection outlives a board type read differently when connecting.
void COnTheFlySceneNode::destroyVariableConnections()
{
    CGeometricSceneNode::destroyVariableConnections();
    for (const FollowedVariable& variable : Variables) {
        if (TLV_CAL::CVariableNode* node = findJobVariable(QLatin1String(variable.name)))
            disconnect(node, nullptr, this, nullptr);
    }
}

void COnTheFlySceneNode::storeValue(QObject* sender, float& field, const char* place)
{
    try {
        auto* reader = qobject_cast<TLV_CAL::IFloatValueReader*>(sender);
        if (!reader)
            return;
        field = reader->getValue();
        if (!isUpdating())
            updateModelMatrix();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QLatin1String(place));
    }
}

void COnTheFlySceneNode::offsetXChanged(QObject* sender)
{
    storeValue(sender, m_offsetX, "COnTheFlySceneNode::offsetXChanged()");
}

void COnTheFlySceneNode::offsetYChanged(QObject* sender)
{
    storeValue(sender, m_offsetY, "COnTheFlySceneNode::offsetYChanged()");
}

void COnTheFlySceneNode::offsetZChanged(QObject* sender)
{
    storeValue(sender, m_offsetZ, "COnTheFlySceneNode::offsetZChanged()");
}

void COnTheFlySceneNode::updateModelMatrix()
{
    QMatrix4x4 matrix;
    if (execState() == Exec)
        matrix.translate(m_offsetX, m_offsetY, m_offsetZ);
    setModelMatrix(matrix);
}

void COnTheFlySceneNode::writeSvgBegin(QString& svg, uint level)
{
    CTransformSceneNode::writeSvgMatrixGroupBegin(this, svg, level);
}

void COnTheFlySceneNode::writeSvgEnd(QString& svg, uint level)
{
    CGeometricSceneNode::writeSvgEnd(svg, level);
}

/*
 * Keeps a Qt3D transform component in step with a tile's five placement variables. Connecting
 * looks each variable up by name, hooks its change signal and feeds its current value through the
 * same slot that serves later changes. The slot picks one field by the variable's name and then
 * rebuilds the matrix, except while the update counter is held, so a first fill ends in a single
 * matrix.
 */
#include "Veltrano3/scene/TileSceneNode.h"

#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <Qt3DCore/QTransform>

namespace {

const char* const TileVariables[] = {"dx", "dy", "angle", "mirror_x", "mirror_y"};

bool readFloat(QObject* sender, float& field)
{
    auto* reader = qobject_cast<TLV_CAL::IFloatValueReader*>(sender);
    if (!reader)
        return false;
    field = reader->getValue();
    return true;
}

// A mirror flag may be held as a boolean or as an integer; an integer counts as set when it is not
// 0. With neither reader the field is left alone, and false tells the caller to skip the matrix.
bool readBool(QObject* sender, bool& field)
{
    if (auto* reader = qobject_cast<TLV_CAL::IBoolValueReader*>(sender)) {
        field = reader->getValue();
        return true;
    }
    if (auto* reader = qobject_cast<TLV_CAL::IIntValueReader*>(sender)) {
        field = reader->getValue() != 0;
        return true;
    }
    return false;
}

} // namespace

CTileSceneNode::CTileSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CJobSceneNode(parent, owner), m_transform(new Qt3DCore::QTransform(this))
{
    addComponent(m_transform);
}

CTileSceneNode::~CTileSceneNode()
{
    removeComponent(m_transform);
}

void CTileSceneNode::createVariableConnections()
{
    // Held to the end of the method, this makes tileVariableChanged store the values without
    // applying the matrix for each one.
    TLV_Common::CSmartCounter counting(updateCounter());
    {
        CSignalBlocker blocking(this);
        CJobSceneNode::createVariableConnections();
        for (const char* name : TileVariables) {
            TLV_CAL::CVariableNode* node = findJobVariable(QLatin1String(name));
            if (!node)
                continue;
            connect(node, &TLV_CAL::CVariableNode::nodeValueChanged, this, &CTileSceneNode::tileVariableChanged,
                    Qt::UniqueConnection);
            tileVariableChanged(node);
        }
    }
    if (jobNode())
        applyTileMatrix();
}

void CTileSceneNode::destroyVariableConnections()
{
    CJobSceneNode::destroyVariableConnections();
    for (const char* name : TileVariables) {
        if (TLV_CAL::CVariableNode* node = findJobVariable(QLatin1String(name)))
            disconnect(node, nullptr, this, nullptr);
    }
}

void CTileSceneNode::tileVariableChanged(QObject* sender)
{
    try {
        auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(sender);
        if (!variable)
            return;
        const QString name = variable->getName();
        bool stored = false;
        if (name == QLatin1String("dx"))
            stored = readFloat(sender, m_offsetX);
        else if (name == QLatin1String("dy"))
            stored = readFloat(sender, m_offsetY);
        else if (name == QLatin1String("angle"))
            stored = readFloat(sender, m_angle);
        else if (name == QLatin1String("mirror_x"))
            stored = readBool(sender, m_mirrorX);
        else if (name == QLatin1String("mirror_y"))
            stored = readBool(sender, m_mirrorY);
        // A name outside the five or a value of the wrong type stores nothing and leaves the
        // matrix as it is.
        if (stored && !isUpdating())
            applyTileMatrix();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CTileSceneNode::tileVariableChanged()"));
    }
}

QMatrix4x4 CTileSceneNode::tileMatrix() const
{
    // Each call multiplies on the right, so a point is mirrored first, then turned, then moved.
    // With dx 10, dy 0, angle 90 and mirror_x set, the point (1, 0) becomes (-1, 0), then (0, -1),
    // then (10, -1).
    QMatrix4x4 matrix;
    matrix.translate(m_offsetX, m_offsetY, 0.0f);
    matrix.rotate(m_angle, 0.0f, 0.0f, 1.0f);
    if (m_mirrorX)
        matrix.scale(-1.0f, 1.0f, 1.0f);
    if (m_mirrorY)
        matrix.scale(1.0f, -1.0f, 1.0f);
    return matrix;
}

void CTileSceneNode::applyTileMatrix()
{
    m_transform->setMatrix(tileMatrix());
}

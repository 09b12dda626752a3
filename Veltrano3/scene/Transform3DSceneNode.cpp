/*
 * Builds a 3 by 4 matrix from twelve job variables, one per element. Connecting visits the
 * elements by name, hooks those the job has and reads their current values through the slot; the
 * slot turns the name back into a row and column. The model matrix is rebuilt once at the end of
 * connecting and again after each later change.
 */
#include "Veltrano3/scene/Transform3DSceneNode.h"

#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

namespace {

// Names count from 1, row digit first: row 0, column 3 is "m14".
QString elementName(int row, int column)
{
    return QStringLiteral("m%1%2").arg(row + 1).arg(column + 1);
}

} // namespace

CTransform3DSceneNode::CTransform3DSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGeometricSceneNode(parent, owner)
{
}

CTransform3DSceneNode::~CTransform3DSceneNode() = default;

void CTransform3DSceneNode::createVariableConnections()
{
    TLV_Common::CSmartCounter counting(updateCounter());
    {
        CSignalBlocker blocking(this);
        CGeometricSceneNode::createVariableConnections();
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 4; ++column) {
                TLV_CAL::CVariableNode* node = findJobVariable(elementName(row, column));
                if (!node)
                    continue;
                connect(node, &TLV_CAL::CVariableNode::nodeValueChanged, this,
                        &CTransform3DSceneNode::matrixElementChanged, Qt::UniqueConnection);
                matrixElementChanged(node);
            }
        }
    }
    updateModelMatrix();
}

void CTransform3DSceneNode::destroyVariableConnections()
{
    CGeometricSceneNode::destroyVariableConnections();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            if (TLV_CAL::CVariableNode* node = findJobVariable(elementName(row, column)))
                disconnect(node, nullptr, this, nullptr);
        }
    }
}

void CTransform3DSceneNode::matrixElementChanged(QObject* sender)
{
    try {
        auto* reader = qobject_cast<TLV_CAL::IFloatValueReader*>(sender);
        auto* variable = qobject_cast<TLV_CAL::CVariableNode*>(sender);
        if (!reader || !variable)
            return;
        bool isNumber = false;
        // The digits after the first letter give the place: "m23" yields 23, so the row is 23 / 10
        // - 1 = 1 and the column 23 % 10 - 1 = 2. The range check below keeps other names, such as
        // "m41" with row 3, from writing outside the array.
        const int number = variable->getName().mid(1).toInt(&isNumber, 10);
        const int row = number / 10 - 1;
        const int column = number % 10 - 1;
        if (isNumber && row >= 0 && row < 3 && column >= 0 && column < 4)
            m_elements[row][column] = reader->getValue();
        if (!isUpdating())
            updateModelMatrix();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(
            this, QStringLiteral("CTransform3DSceneNode::matrixElementChanged()"));
    }
}

void CTransform3DSceneNode::updateModelMatrix()
{
    QMatrix4x4 matrix;
    // Outside Exec the children get the identity, while the stored elements stay ready for the
    // next rebuild.
    if (execState() == Exec) {
        for (int row = 0; row < 3; ++row)
            matrix.setRow(row, QVector4D(m_elements[row][0], m_elements[row][1], m_elements[row][2],
                                         m_elements[row][3]));
    }
    setModelMatrix(matrix);
}

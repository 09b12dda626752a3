/*
 * Turns a job's 2D placement variables into a model matrix and writes that matrix into the opening
 * of an SVG group. One table pairs each variable name with its slot and drives both connecting and
 * disconnecting. The slots differ only in field, divisor and error label; storeValue does the work
 * and rebuilds the matrix unless the update counter is held. It is held while connecting, so the
 * matrix is built once, after the values are in.
 */
#include "Veltrano3/scene/TransformSceneNode.h"

#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QStringBuilder>

namespace {

using TransformSlot = void (CTransformSceneNode::*)(QObject*);

struct TransformVariable
{
    const char* name;
    TransformSlot slot;
};

// A new variable needs a row here as well as a slot: the row gets it connected, read at the start
// and disconnected.
const TransformVariable TransformVariables[] = {
    {"dx", &CTransformSceneNode::offsetXChanged},  {"dy", &CTransformSceneNode::offsetYChanged},
    {"sx", &CTransformSceneNode::scaleXChanged},   {"sy", &CTransformSceneNode::scaleYChanged},
    {"slx", &CTransformSceneNode::slantXChanged},  {"sly", &CTransformSceneNode::slantYChanged},
    {"angle", &CTransformSceneNode::angleChanged},
};

QString transformSvgNumber(double value)
{
    // "%1" formats in the C locale, so the decimal sign is a point whatever the user's settings,
    // as SVG needs. The default precision gives six significant digits: 0.70710678 becomes
    // 0.707107.
    return QStringLiteral("%1").arg(value, 0, 'g', -1);
}

} // namespace

CTransformSceneNode::CTransformSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CGeometricSceneNode(parent, owner)
{
}

CTransformSceneNode::~CTransformSceneNode() = default;

void CTransformSceneNode::createVariableConnections()
{
    TLV_Common::CSmartCounter counting(updateCounter());
    {
        CSignalBlocker blocking(this);
        CGeometricSceneNode::createVariableConnections();
        for (const TransformVariable& variable : TransformVariables) {
            TLV_CAL::CVariableNode* node = findJobVariable(QLatin1String(variable.name));
            if (!node)
                continue;
            connect(node, &TLV_CAL::CVariableNode::nodeValueChanged, this, variable.slot, Qt::UniqueConnection);
            (this->*variable.slot)(node);
        }
    }
    updateModelMatrix();
}

void CTransformSceneNode::destroyVariableConnections()
{
    CGeometricSceneNode::destroyVariableConnections();
    for (const TransformVariable& variable : TransformVariables) {
        if (TLV_CAL::CVariableNode* node = findJobVariable(QLatin1String(variable.name)))
            disconnect(node, nullptr, this, nullptr);
    }
}

// A divisor of 100 turns percent into a factor: 150 becomes 1.5. A sender without a float reader
// leaves both field and matrix as they were.
void CTransformSceneNode::storeValue(QObject* sender, float& field, double divisor, const char* place)
{
    try {
        auto* reader = qobject_cast<TLV_CAL::IFloatValueReader*>(sender);
        if (!reader)
            return;
        field = float(double(reader->getValue()) / divisor);
        if (!isUpdating())
            updateModelMatrix();
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QLatin1String(place));
    }
}

void CTransformSceneNode::offsetXChanged(QObject* sender)
{
    storeValue(sender, m_offsetX, 1.0, "CTransformSceneNode::offsetXChanged()");
}

void CTransformSceneNode::offsetYChanged(QObject* sender)
{
    storeValue(sender, m_offsetY, 1.0, "CTransformSceneNode::offsetYChanged()");
}

void CTransformSceneNode::scaleXChanged(QObject* sender)
{
    storeValue(sender, m_scaleX, 100.0, "CTransformSceneNode::scaleXChanged()");
}

void CTransformSceneNode::scaleYChanged(QObject* sender)
{
    storeValue(sender, m_scaleY, 100.0, "CTransformSceneNode::scaleYChanged()");
}

void CTransformSceneNode::slantXChanged(QObject* sender)
{
    storeValue(sender, m_slantX, 100.0, "CTransformSceneNode::slantXChanged()");
}

void CTransformSceneNode::slantYChanged(QObject* sender)
{
    storeValue(sender, m_slantY, 100.0, "CTransformSceneNode::slantYChanged()");
}

void CTransformSceneNode::angleChanged(QObject* sender)
{
    storeValue(sender, m_angle, 1.0, "CTransformSceneNode::angleChanged()");
}

void CTransformSceneNode::updateModelMatrix()
{
    QMatrix4x4 matrix;
    if (execState() == Exec) {
        // Scaled first, then slanted, rotated and moved last.
        matrix.translate(m_offsetX, m_offsetY, 0.0f);
        matrix.rotate(m_angle, 0.0f, 0.0f, 1.0f);
        // Adds m_slantX times y to x, and m_slantY times x to y. With slx at 50 the factor is 0.5,
        // and the point (0, 10) goes to (5, 10).
        matrix *= QMatrix4x4(1.0f, m_slantX, 0.0f, 0.0f, //
                             m_slantY, 1.0f, 0.0f, 0.0f, //
                             0.0f, 0.0f, 1.0f, 0.0f, //
                             0.0f, 0.0f, 0.0f, 1.0f);
        matrix.scale(m_scaleX, m_scaleY, 1.0f);
    }
    setModelMatrix(matrix);
}

void CTransformSceneNode::writeSvgMatrixGroupBegin(CJobSceneNode* node, QString& svg, uint level)
{
    if (!node || !node->jobNode())
        return;
    const QString inner = svgIndent(level + 1);
    svg += svgIndent(level) % QLatin1String("<g \n") % inner % QLatin1String("id=\"")
           % svgId(node->jobNode()->getName()) % QLatin1String("\" \n");
    const QMatrix4x4 matrix = node->modelMatrix();
    if (node->execState() != Neutral && !matrix.isIdentity()) {
        const double factor = double(svgCoordinateFactor());
        // SVG takes the matrix column by column: the two columns of the linear part, then the
        // translation. Only the translation is multiplied by the coordinate factor, since scale
        // and slant are ratios. A scale of 2 on both axes with dx 10, dy 0 and a factor of 3 gives
        // "matrix(2 0 0 2 30 0)".
        svg += inner % QLatin1String("transform=\"matrix(") % transformSvgNumber(double(matrix(0, 0))) % QLatin1Char(' ')
               % transformSvgNumber(double(matrix(1, 0))) % QLatin1Char(' ') % transformSvgNumber(double(matrix(0, 1)))
               % QLatin1Char(' ') % transformSvgNumber(double(matrix(1, 1))) % QLatin1Char(' ')
               % transformSvgNumber(double(matrix(0, 3)) * factor) % QLatin1Char(' ')
               % transformSvgNumber(double(matrix(1, 3)) * factor) % QLatin1String(")\" \n");
    }
    // Ends the start tag whether or not a transform was written; the group itself stays open for
    // the children.
    svg += inner % QLatin1String("> \n");
}

void CTransformSceneNode::writeSvgBegin(QString& svg, uint level)
{
    writeSvgMatrixGroupBegin(this, svg, level);
}

void CTransformSceneNode::writeSvgEnd(QString& svg, uint level)
{
    CGeometricSceneNode::writeSvgEnd(svg, level);
}

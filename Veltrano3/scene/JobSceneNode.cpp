/*
 * Ties a scene node to a job node of the controller, keeps its execution state in step with the
 * job's "exec" variable and writes the subtree as SVG. Setting or detaching the job node swaps the
 * variable connections; a change of "exec" then updates the stored state and enables or disables
 * the node. That stored state is the node's own: the effective one also depends on the ancestors,
 * so the pen lookups and the SVG writer walk the parent chain. The SVG path recurses through the
 * child nodes and leaves out skipped branches.
 */
#include "Veltrano3/scene/JobSceneNode.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractJobNode.h"
#include "TLV_CAL/nodes/ValueReaders.h"
#include "TLV_CAL/nodes/VariableNode.h"
#include "TLV_Common/helpers/SignalBlocker.h"
#include "TLV_Common/helpers/SmartCounter.h"
#include "Veltrano3/interfaces/ISceneNodeViewStyle.h"
#include "Veltrano3/scene/GraphicSceneNode.h"
#include "Veltrano3/scene/JobLines.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QStringBuilder>

#include <memory>

namespace {

// Gives null when the parent is of another type, so each walk up the tree ends at the first parent
// that is not a job scene node.
CJobSceneNode* parentJobSceneNode(const QObject* node)
{
    return node ? qobject_cast<CJobSceneNode*>(node->parent()) : nullptr;
}

// XML 1.0 allows no control characters but tab, line feed and carriage return.
bool isXmlCharacter(QChar c)
{
    // The test works on UTF-16 units. Surrogates pass, so a character outside the basic plane
    // keeps both its halves; 0xFFFE and 0xFFFF lie above 0x20 but are no XML characters and need
    // their own test.
    const ushort code = c.unicode();
    if (code == 0xFFFE || code == 0xFFFF)
        return false;
    return code >= 0x20 || code == '\t' || code == '\n' || code == '\r';
}

QString withXmlCharactersOnly(QString text)
{
    for (QChar& c : text) {
        if (!isXmlCharacter(c))
            c = QChar::ReplacementCharacter;
    }
    return text;
}

// A comment may not hold "--"; the generator text comes from the build.
QString commentText(QString text)
{
    // One pass is not enough, since replace() does not look at overlapping matches: "---" first
    // becomes "- --" and only the second round gives "- - -".
    while (text.contains(QLatin1String("--")))
        text.replace(QLatin1String("--"), QLatin1String("- -"));
    return withXmlCharactersOnly(text);
}

} // namespace

CJobSceneNode::CJobSceneNode(Qt3DCore::QNode* parent, QObject* owner)
    : CVectorEditorSceneNode(parent, owner)
{
    // Registers both types with Qt's meta-type system, which queued signal arguments need. The
    // function-local statics make this happen once, with the first node built.
    static const int id = qRegisterMetaType<CJobSceneNode*>();
    static const int execId = qRegisterMetaType<CJobSceneNode::ExecType>();
    Q_UNUSED(id)
    Q_UNUSED(execId)
}

// Qt drops the connections of a destroyed receiver itself.
CJobSceneNode::~CJobSceneNode() = default;

// The comparison is case-sensitive, and any other text, an empty one included, counts as Exec.
CJobSceneNode::ExecType CJobSceneNode::execTypeOfText(const QString& text)
{
    if (text == QLatin1String("Neutral"))
        return Neutral;
    if (text == QLatin1String("Skip"))
        return Skip;
    return Exec;
}

// The old variable connections go before m_jobNode changes and the new ones are made after it,
// because createVariableConnections() looks up "exec" through m_jobNode. Setting the same node
// again does nothing; null only disconnects. jobNodeChanged() comes last and finds the new state
// in place.
void CJobSceneNode::setJobNode(TLV_CAL::CAbstractJobNode* jobNode)
{
    if (jobNode == m_jobNode)
        return;
    if (m_jobNode || m_execVariable)
        destroyVariableConnections();
    m_jobNode = jobNode;
    if (jobNode)
        createVariableConnections();
    jobNodeChanged();
}

TLV_CAL::CAbstractSystemController* CJobSceneNode::jobNodeController() const
{
    return m_jobNode ? m_jobNode->getOwner() : nullptr;
}

TLV_CAL::CVariableNode* CJobSceneNode::findJobVariable(const QString& name) const
{
    return m_jobNode ? qobject_cast<TLV_CAL::CVariableNode*>(m_jobNode->findVariable(name)) : nullptr;
}

// The effective state: one skipped ancestor is enough to skip this node, whatever its own "exec"
// says. A Neutral or Exec ancestor has no influence. Code that needs the node's own setting reads
// m_execState instead.
CJobSceneNode::ExecType CJobSceneNode::execState() const
{
    for (CJobSceneNode* ancestor : ancestorJobSceneNodes()) {
        if (ancestor->m_execState == Skip)
            return Skip;
    }
    return m_execState;
}

// Lists the nearest ancestor first and leaves out both this node and `stop`. If `stop` is null or
// not on the chain, the walk runs to the topmost job scene node.
QList<CJobSceneNode*> CJobSceneNode::ancestorJobSceneNodes(CJobSceneNode* stop) const
{
    QList<CJobSceneNode*> chain;
    for (CJobSceneNode* node = parentJobSceneNode(this); node && node != stop; node = parentJobSceneNode(node))
        chain.append(node);
    return chain;
}

QList<CJobSceneNode*> CJobSceneNode::ancestorPenMapSceneNodes() const
{
    QList<CJobSceneNode*> nodes;
    // inherits() compares class names from the meta-object, so this works without the header of
    // the class, but renaming the class means changing the string too.
    for (CJobSceneNode* node : ancestorJobSceneNodes()) {
        if (node->inherits("CPenMapSceneNode"))
            nodes.append(node);
    }
    return nodes;
}

QList<CJobSceneNode*> CJobSceneNode::ancestorUsePenSceneNodes() const
{
    QList<CJobSceneNode*> nodes;
    for (CJobSceneNode* node : ancestorJobSceneNodes()) {
        if (node->inherits("CUsePenSceneNode"))
            nodes.append(node);
    }
    return nodes;
}

// Starts at `node` itself and goes up to the nearest node of the class that is not Neutral.
// Example: from a Neutral pen node B inside an Exec pen node A the result is A. Below a skipped
// parent the own state no longer matters, and B itself is returned. A node that is itself set to
// Skip also counts as a hit.
CJobSceneNode* CJobSceneNode::activeSceneNodeOfClass(QObject* node, const char* className)
{
    for (auto* current = qobject_cast<CJobSceneNode*>(node); current; current = parentJobSceneNode(current)) {
        if (!current->inherits(className))
            continue;
        CJobSceneNode* parent = parentJobSceneNode(current);
        if (current->m_execState != Neutral || (parent && parent->execState() == Skip))
            return current;
    }
    return nullptr;
}

CJobSceneNode* CJobSceneNode::activePenMapSceneNode(QObject* node)
{
    return activeSceneNodeOfClass(node, "CPenMapSceneNode");
}

CJobSceneNode* CJobSceneNode::activeUsePenSceneNode(QObject* node)
{
    return activeSceneNodeOfClass(node, "CUsePenSceneNode");
}

void CJobSceneNode::refreshSubtreeLineData(CVectorEditorSceneNode* node)
{
    if (!node)
        return;
    QList<CVectorEditorSceneNode*> nodes{node};
    nodes += node->allSubSceneNodes();
    for (CVectorEditorSceneNode* candidate : qAsConst(nodes)) {
        auto* graphic = qobject_cast<CGraphicSceneNode*>(candidate);
        // Manipulated nodes are left alone, as are nodes that are no source of line data.
        if (graphic && !graphic->isManipulated() && graphic->isLineDataSource())
            graphic->updateLineData(0);
    }
}

HNodeObject CJobSceneNode::getNodeHandle() const
{
    return m_jobNode ? m_jobNode->getNodeHandle() : HNodeObject(TLV_INVALID_HANDLE_VALUE);
}

// The early return makes a second call harmless. The job node is dropped only after its
// connections, and jobNodeChanged() then runs with m_jobNode already null.
void CJobSceneNode::detachFromScene()
{
    if (isDetachedFromScene())
        return;
    CVectorEditorSceneNode::detachFromScene();
    if (m_jobNode || m_execVariable) {
        destroyVariableConnections();
        m_jobNode = nullptr;
        jobNodeChanged();
    }
}

QString CJobSceneNode::description()
{
    if (!m_jobNode)
        return CVectorEditorSceneNode::description();
    const QString text = QStringLiteral("%1, Id = %2").arg(m_jobNode->getFullName()).arg(id().id());
    return isClone() ? clonePrefix() + text : text;
}

QList<QObject*> CJobSceneNode::relevantVariables()
{
    QList<QObject*> variables;
    if (m_jobNode)
        m_jobNode->findAllNodes(variables, &isLineDataModifyingVariable, false);
    return variables;
}

// Empty here. It is called after m_jobNode has changed, so an implementation must expect a null
// job node.
void CJobSceneNode::jobNodeChanged()
{
}

void CJobSceneNode::createVariableConnections()
{
    TLV_Common::CSmartCounter counting(&m_updateCounter);
    CSignalBlocker blocking(this);
    TLV_CAL::CVariableNode* exec = findJobVariable(QStringLiteral("exec"));
    if (!exec) {
        // A job node the controller announced before its variables: once its
        // "exec" is announced the variables are connected again and, no longer
        // skipped, the subtree asks for its lines. The watch ends with the job
        // node it was made for.
        TLV_CAL::CAbstractSystemController* controller = jobNodeController();
        if (!controller)
            return;
        // Shared by this method and the handler below, which can outlive the call; the shared
        // pointer keeps the lock and the connection alive for both.
        struct Watch
        {
            QMutex lock;
            QMetaObject::Connection connection;
            bool done = false;
        };
        auto watch = std::make_shared<Watch>();
        // The guarded pointer turns null when the job node is destroyed, so a new node at the same
        // address is not mistaken for the watched one.
        const QPointer<TLV_CAL::CAbstractJobNode> watched = m_jobNode;
        // Taken before connect(), so that a handler running on another thread waits until
        // `connection` has been stored and can then disconnect it.
        QMutexLocker locker(&watch->lock);
        watch->connection = connect(
            controller, &TLV_CAL::CAbstractSystemController::nodeCreated, this,
            [this, watched, watch](TLV_CAL::CAbstractSystemController*, const QString& name) {
                {
                    QMutexLocker locker(&watch->lock);
                    if (watch->done)
                        return;
                    // While the watched job is current, only its own "exec" ends the watch: for
                    // "usr.job.A" that is "usr.job.A.exec" or "usr.job.A..exec". If the job has
                    // been replaced or destroyed, the next announcement of any node ends it
                    // without connecting anything.
                    if (watched && watched == m_jobNode) {
                        const QString full = watched->getFullName();
                        if (name != full + QLatin1String(".exec") && name != full + QLatin1String("..exec"))
                            return;
                    }
                    watch->done = true;
                    disconnect(watch->connection);
                }
                if (!watched || watched != m_jobNode)
                    return;
                destroyVariableConnections();
                createVariableConnections();
                if (execState() != Skip)
                    refreshSubtreeLineData(this);
            });
        // Announced while the watch was being set up (this may run on the
        // factory's thread): that notification is gone, the variable is there.
        exec = findJobVariable(QStringLiteral("exec"));
        if (!exec)
            return;
        // Disconnecting does not call back a notification that is already queued; the flag makes
        // the handler return when that one arrives.
        watch->done = true;
        disconnect(watch->connection);
    }
    m_execVariable = exec;
    // The unique connection keeps a repeated call from having each change handled twice.
    connect(exec, &TLV_CAL::CVariableNode::nodeValueChanged, this, &CJobSceneNode::execVariableChanged,
            Qt::UniqueConnection);
    // Takes over the present value at once, as the signal would only bring later changes.
    execVariableChanged(exec);
}

// Removes only the connections that lead from the variable to this object; other listeners stay
// connected. m_execState keeps its last value.
void CJobSceneNode::destroyVariableConnections()
{
    if (m_execVariable)
        disconnect(m_execVariable, nullptr, this, nullptr);
    m_execVariable = nullptr;
}

// Acts only when the state enters or leaves Skip. Exec to Neutral changes nothing here, since both
// are enabled; Exec to Skip disables the node and Skip to Neutral enables it again.
void CJobSceneNode::applyExecState(ExecType newState, ExecType oldState)
{
    if ((newState == Skip) != (oldState == Skip))
        setEnabled(newState != Skip);
}

// Stores the new state before applying it, so code reached from applyExecState() already sees it.
// Exceptions are reported here because Qt does not support throwing out of a slot.
void CJobSceneNode::execVariableChanged(QObject* sender)
{
    try {
        auto* reader = qobject_cast<TLV_CAL::IStringValueReader*>(sender);
        if (!reader)
            return;
        const ExecType newState = execTypeOfText(reader->getValue());
        const ExecType oldState = m_execState;
        m_execState = newState;
        applyExecState(newState, oldState);
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this,
                                                             QStringLiteral("CJobSceneNode::execVariableChanged()"));
    }
}

// ------------------------------------------------------------------ SVG

QString CJobSceneNode::svgIndent(uint level)
{
    return QString(int(2 * level), QLatin1Char(' '));
}

QString CJobSceneNode::svgEscaped(const QString& text)
{
    // Escaping adds only printable characters, so the filter afterwards cannot damage the
    // entities.
    return withXmlCharactersOnly(text.toHtmlEscaped());
}

// Makes a name usable as an XML id: other characters become "_", and a "_" goes in front unless
// the name starts with a letter or "_". "3 x" becomes "_3_x", and an empty name becomes "_".
QString CJobSceneNode::svgId(const QString& name)
{
    QString id = name;
    for (QChar& c : id) {
        const bool allowed = c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-')
                             || c == QLatin1Char('.');
        if (!allowed)
            c = QLatin1Char('_');
    }
    if (id.isEmpty() || !(id.at(0).isLetter() || id.at(0) == QLatin1Char('_')))
        id.prepend(QLatin1Char('_'));
    return id;
}

// Writes nothing without a job node, just as writeSvgEnd() does, so the group tags stay balanced;
// the children are then written without a group of their own.
void CJobSceneNode::writeSvgBegin(QString& svg, uint level)
{
    if (!m_jobNode)
        return;
    svg += svgIndent(level) % QLatin1String("<g id=\"") % svgId(m_jobNode->getName()) % QLatin1String("\"> \n");
}

void CJobSceneNode::writeSvgEnd(QString& svg, uint level)
{
    if (!m_jobNode)
        return;
    svg += svgIndent(level) % QLatin1String("</g> \n");
}

// Looks up the pen named by "p_name" of the active use-pen node: "red" leads to "usr.pens.red". An
// empty name or an unknown pen falls back to "usr.pens.default". Null means no job node,
// controller, use-pen node or default pen, and the stroke methods accept it.
TLV_CAL::CAbstractNode* CJobSceneNode::svgPenNode() const
{
    if (!m_jobNode)
        return nullptr;
    CJobSceneNode* usePen = activeUsePenSceneNode(const_cast<CJobSceneNode*>(this));
    if (!usePen)
        return nullptr;
    TLV_CAL::CVariableNode* nameVariable = usePen->findJobVariable(QStringLiteral("p_name"));
    auto* nameReader = qobject_cast<TLV_CAL::IStringValueReader*>(nameVariable);
    const QString name = nameReader ? nameReader->getValue() : QString();
    TLV_CAL::CAbstractSystemController* controller = jobNodeController();
    if (!controller)
        return nullptr;
    if (!name.isEmpty()) {
        if (TLV_CAL::CAbstractNode* pen = controller->getNode(QStringLiteral("usr.pens.") + name))
            return pen;
    }
    return controller->getNode(QStringLiteral("usr.pens.default"));
}

QColor CJobSceneNode::svgStrokeColor(TLV_CAL::CAbstractNode* pen) const
{
    TLV_CAL::CAbstractSystemController* controller = jobNodeController();
    if (pen && controller) {
        TLV_CAL::CAbstractNode* node =
            controller->getNode(pen->getFullName() + QStringLiteral(".linepar.raster.fg_color"));
        if (auto* reader = qobject_cast<TLV_CAL::IIntValueReader*>(node)) {
            // The colour is packed as red, green, blue, alpha from the highest byte down:
            // 0xFF000080 gives red 255, green 0, blue 0, alpha 128. The unsigned type matters,
            // because such a value is negative as an int and its shift would carry the sign into
            // red.
            const quint32 rgba = quint32(reader->getValue());
            return QColor(int(rgba >> 24), int((rgba >> 16) & 0xFF), int((rgba >> 8) & 0xFF), int(rgba & 0xFF));
        }
    }
    // Without a readable pen colour, the owner's standard colour is used if it is valid, and the
    // fixed default otherwise.
    if (auto* style = qobject_cast<ISceneNodeViewStyle*>(owner())) {
        const QColor color = style->standardPenColor();
        if (color.isValid())
            return color;
    }
    return svgDefaultStrokeColor();
}

float CJobSceneNode::svgStrokeWidth(TLV_CAL::CAbstractNode* pen) const
{
    TLV_CAL::CAbstractSystemController* controller = jobNodeController();
    if (!pen || !controller)
        return svgDefaultStrokeWidth();
    const QString raster = pen->getFullName() + QStringLiteral(".linepar.raster.");
    auto* widthReader =
        qobject_cast<TLV_CAL::IFloatValueReader*>(controller->getNode(raster + QStringLiteral("width")));
    const float width = widthReader ? widthReader->getValue() : svgDefaultStrokeWidth();
    auto* unitReader =
        qobject_cast<TLV_CAL::IStringValueReader*>(controller->getNode(raster + QStringLiteral("width_unit")));
    const QString unit = unitReader ? unitReader->getValue() : QStringLiteral("mm");
    // A missing unit counts as millimetres. A width in another unit is not converted but replaced
    // by the default width.
    return unit == QLatin1String("mm") ? width : svgDefaultStrokeWidth();
}

// Writes the node's group one level deeper than `level`, with the children nested in it. Children
// that are not job scene nodes are passed over together with whatever is below them.
void CJobSceneNode::writeSvgSubtree(CJobSceneNode* node, QString& svg, uint level)
{
    CJobSceneNode* parent = parentJobSceneNode(node);
    // The recursion never gets below a skipped node, so the parent test matters for the node the
    // export starts at: it may itself lie in a skipped branch, and then no group is written.
    if ((parent && parent->execState() == Skip) || node->m_execState == Skip)
        return;
    node->writeSvgBegin(svg, level + 1);
    for (CVectorEditorSceneNode* child : node->childSceneNodes()) {
        if (auto* jobChild = qobject_cast<CJobSceneNode*>(child))
            writeSvgSubtree(jobChild, svg, level + 1);
    }
    node->writeSvgEnd(svg, level + 1);
}

// Appends a complete document to `svg` and does not clear it first. An exception is reported and
// leaves the text written up to then in place.
void CJobSceneNode::writeToSVG(QString& svg, const QRectF& frame)
{
    try {
        svg.reserve(svg.size() + 1024);
        const QString organization = svgEscaped(QCoreApplication::organizationName());
        const QString application = svgEscaped(QCoreApplication::applicationName());
        svg += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?> \n");
        // The generator text goes through commentText() rather than svgEscaped(), because entities
        // are not resolved inside an XML comment.
        svg += QLatin1String("<!-- Generator: ")
               % commentText(QCoreApplication::organizationName() + QLatin1Char(' ')
                             + QCoreApplication::applicationName() + QLatin1String(", version ")
                             + QCoreApplication::applicationVersion())
               % QLatin1String(" -->  \n");
        svg += QLatin1String("<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" "
                             "\"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\"> \n"
                             "\n"
                             "<svg \n"
                             "    xmlns=\"http://www.w3.org/2000/svg\" \n"
                             "    xmlns:xlink=\"http://www.w3.org/1999/xlink\" \n"
                             "    xml:space=\"preserve\" \n"
                             "    version=\"1.1\" \n"
                             "    id=\"Ebene_1\" \n");
        // Position and size are given in millimetres and the view box in user units, so one unit
        // is 1/factor mm. With a factor of 10, a frame of 100 x 50 mm at the origin would give the
        // view box "0 0 1000 500". An empty frame leaves out all of these attributes.
        if (frame.width() > 0 && frame.height() > 0) {
            const double factor = double(svgCoordinateFactor());
            svg += QLatin1String("    x=\"") % QString::number(frame.x()) % QLatin1String("mm\" \n")
                   % QLatin1String("    y=\"") % QString::number(frame.y()) % QLatin1String("mm\" \n")
                   % QLatin1String("    width=\"") % QString::number(frame.width()) % QLatin1String("mm\" \n")
                   % QLatin1String("    height=\"") % QString::number(frame.height()) % QLatin1String("mm\" \n")
                   % QLatin1String("    viewBox=\"") % QString::number(frame.x() * factor) % QLatin1Char(' ')
                   % QString::number(frame.y() * factor) % QLatin1Char(' ')
                   % QString::number(frame.width() * factor) % QLatin1Char(' ')
                   % QString::number(frame.height() * factor) % QLatin1String("\" \n");
        }
        // Scaled by the same factor, as stroke widths are in user units too.
        const float strokeWidth = svgCoordinateFactor() * svgDefaultStrokeWidth();
        svg += QLatin1String("    fill=\"none\" \n"
                             "    stroke=\"black\" \n"
                             "    stroke-width=\"")
               % QString::number(double(strokeWidth)) % QLatin1String("\" \n  > \n");
        if (m_jobNode) {
            svg += QLatin1String("  <desc> \n    This file contains the graphical representation of the ")
                   % organization % QLatin1Char(' ') % application % QLatin1String(" job subtree \"")
                   % svgEscaped(m_jobNode->getFullName()) % QLatin1String("\" \n  </desc> \n");
        }
        // Turns the y axis round, as SVG counts y downwards: a job point at y = 5 lands at -5. The
        // view box lies outside this group, so `frame` is taken in the turned coordinates.
        svg += QLatin1String("  <g id=\"PYL2SVG_Coordinate_Transform\" transform=\"scale(1,-1)\"> \n");
        writeSvgSubtree(this, svg, 1);
        svg += QLatin1String("  </g> \n</svg> \n");
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, QStringLiteral("CJobSceneNode::writeToSVG()"));
    }
}

/*
 * Links a widget to one controller node: it resolves the node path to a handle, reads the node's
 * value and properties, and sends edits and pen changes out as undoable commands.
 * updateNodeObject() derives m_nodeHandle from the controller handle and the full node name, and
 * the readers work on these two handles, where -1 means none. The search for the enclosing frame
 * proxy starts at the owner widget, so setOwner() has to come before anything that needs the
 * frame, its undo stack or a base path object. Commands go to the frame's undo stack, or run
 * directly without one. Value writes run later in the controller's task queue, so a refusal is
 * reported after the call has returned.
 */
#include "QorWidgets/consumers/SimpleNodeConsumer.h"

#include "QorWidgets/commands/AddPenVariableCommand.h"
#include "QorWidgets/commands/RemovePenVariableCommand.h"
#include "QorWidgets/commands/SetNodeValueCommand.h"
#include "QorWidgets/constants/WidgetConstants.h"
#include "QorWidgets/helpers/ControllerTaskQueue.h"
#include "QorWidgets/helpers/KovlinkQUtils.h"
#include "QorWidgets/helpers/NodeWriteNotifier.h"
#include "QorWidgets/interfaces/HandleTypes.h"
#include "QorWidgets/interfaces/UndoStack.h"
#include "QorWidgets/messages/ExceptionGuard.h"
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "TLV_Common/util/MathUtil.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLocale>
#include <QMenu>
#include <QStringList>
#include <QUndoStack>
#include <QWidget>

#include <vector>

using QorWidgets::runGuarded;

namespace {
const QString g_DefaultNodeName = QStringLiteral("usr.var.name");

// A failed query counts as not allowed, just like a flag of 0.
bool modifyAllowed(HController hc, HNodeObject hno)
{
    int allowed = 0;
    return ModifyAllowed(hc, hno, &allowed) == 0 && allowed != 0;
}

void reportRefusedWrite(HController hc, HNodeObject hno, const QString& path)
{
    // The queued write knows only the handles and passes an empty path, so the name is looked up;
    // acceptLocalValue passes the full name it already has.
    const QString name = path.isEmpty() ? CKovlinkQUtils::getNodeName(hc, hno) : path;
    CWidgetsMessageHandler::instance()->appendMessage(QWL_OperationFailed, nullptr,
                                                      QStringLiteral("CSimpleNodeConsumer::setNodeValueFromString()"),
                                                      QStringLiteral("OPERATION"), QStringLiteral("WriteNode"),
                                                      QStringLiteral("CAUSE"), name, QStringLiteral("REMEDY"), QString());
}
} // namespace

CSimpleNodeConsumer::CSimpleNodeConsumer(QObject* parent)
    : QObject(parent)
{
    QorWidgets::registerHandleTypes();
    CNodeWriteNotifier::instance();
    set_proxy_name(QorWidgets::defaultProxyName());
    // An empty name returns before the frame search, which could find nothing yet because no owner
    // has been set.
    setBasePathProxy(QString());
    set_qor_node_name(g_DefaultNodeName);
    set_read_only(false);

    m_menu = new QMenu();
    m_addPen = m_menu->addAction(tr("Add to pen"));
    m_removePen = m_menu->addAction(tr("Remove from pen"));
    m_menu->addSeparator();
    m_valueToClipboard = m_menu->addAction(tr("Value to clipboard"));
    m_nodeNameToClipboard = m_menu->addAction(tr("Nodename to clipboard"));
    m_nodePathToClipboard = m_menu->addAction(tr("Nodepath to clipboard"));
    connect(m_addPen, &QAction::triggered, this, &CSimpleNodeConsumer::onAddPen);
    connect(m_removePen, &QAction::triggered, this, &CSimpleNodeConsumer::onRemovePen);
    connect(m_valueToClipboard, &QAction::triggered, this, &CSimpleNodeConsumer::onValueToClipBoard);
    connect(m_nodeNameToClipboard, &QAction::triggered, this, &CSimpleNodeConsumer::onNodeNameToClipBoard);
    connect(m_nodePathToClipboard, &QAction::triggered, this, &CSimpleNodeConsumer::onNodePathToClipBoard);
}

CSimpleNodeConsumer::~CSimpleNodeConsumer()
{
    // The menu was created without a parent, so it is deleted here; its actions belong to it and
    // go with it.
    delete m_menu;
}

QString CSimpleNodeConsumer::get_proxy_name() { return m_proxyName; }
void CSimpleNodeConsumer::set_proxy_name(const QString& name) { m_proxyName = name; }
void CSimpleNodeConsumer::reset_proxy_name() { set_proxy_name(QorWidgets::defaultProxyName()); }
QString CSimpleNodeConsumer::getBasePathProxy() { return m_basePathProxy; }
void CSimpleNodeConsumer::resetBasePathProxy() { setBasePathProxy(QString()); }
QString CSimpleNodeConsumer::get_qor_node_name() { return m_nodeName; }
void CSimpleNodeConsumer::set_qor_node_name(const QString& name) { m_nodeName = name; }
void CSimpleNodeConsumer::reset_qor_node_name() { set_qor_node_name(g_DefaultNodeName); }
bool CSimpleNodeConsumer::is_read_only_designable() { return true; }
void CSimpleNodeConsumer::set_read_only(bool readOnly) { m_readOnly = readOnly; }
bool CSimpleNodeConsumer::get_read_only() { return m_readOnly; }
void CSimpleNodeConsumer::reset_read_only() { set_read_only(false); }

// Stores the name and, when the frame can be found, also takes over the current path of the base
// path object with that name. Without an owner inside a frame only the name is stored.
void CSimpleNodeConsumer::setBasePathProxy(const QString& name)
{
    m_basePathProxy = name;
    if (name.isEmpty())
        return;
    QWidget* frame = getFrameProxyWidget();
    if (!frame)
        return;
    for (QObject* child : frame->findChildren<QObject*>(name)) {
        // findChildren searches the whole subtree by object name, so objects of other classes may
        // turn up and are skipped. The first QorBasePath ends the search, even if its path could
        // not be read.
        if (!child->inherits("QorBasePath"))
            continue;
        QString path;
        // A return value needs a direct call; a queued one could not deliver it. getPathName is
        // called by name, so it must be known to the meta-object system.
        if (QMetaObject::invokeMethod(child, "getPathName", Qt::DirectConnection, Q_RETURN_ARG(QString, path))
            && path != m_basePath) {
            m_basePath = path;
            updateNodeObject();
        }
        break;
    }
}

void CSimpleNodeConsumer::setOwner(QWidget* owner)
{
    if (owner != m_owner)
        m_owner = owner;
}

void CSimpleNodeConsumer::setBasePath(const QString& path)
{
    // An unchanged path keeps the current handle and saves the lookup.
    if (path == m_basePath)
        return;
    m_basePath = path;
    updateNodeObject();
}

void CSimpleNodeConsumer::updateNodeObject()
{
    // Held in a variable so that the bytes behind constData() stay valid during the lookup.
    const QByteArray name = full_node_name().toUtf8();
    m_nodeHandle = m_controllerHandle == -1 ? -1 : GetNodeFromCache(m_controllerHandle, name.constData());
}

QWidget* CSimpleNodeConsumer::getFrameProxyWidget()
{
    // A found frame is kept, while a failed search is repeated on the next call.
    if (m_frameProxy)
        return m_frameProxy;
    for (QWidget* widget = m_owner; widget; widget = widget->parentWidget()) {
        // The owner itself is tested first, then its ancestors. The comparison by exact class name
        // also accepts a widget that the cast does not recognise; for such a widget
        // getFrameProxy() returns null although getFrameProxyWidget() does not.
        if (qobject_cast<CQorFrameProxy*>(widget)
            || qstrcmp(widget->metaObject()->className(), "CQorFrameProxy") == 0) {
            m_frameProxy = widget;
            break;
        }
    }
    return m_frameProxy;
}

CQorFrameProxy* CSimpleNodeConsumer::getFrameProxy()
{
    return qobject_cast<CQorFrameProxy*>(getFrameProxyWidget());
}

QUndoStack* CSimpleNodeConsumer::getUndoStack()
{
    QWidget* frame = getFrameProxyWidget();
    if (!frame)
        return nullptr;
    // qt_metacast returns a pointer already adjusted to the interface, which makes the static_cast
    // from void* valid. It is null when the frame does not declare IUndoStack.
    auto* stack = static_cast<IUndoStack*>(frame->qt_metacast(IUndoStack_iid));
    return stack ? stack->getUndoStack() : nullptr;
}

// Fetches one text property of the node, chosen by the mode. No connection, a failed query or a
// mode other than the three below gives an empty string.
QString CSimpleNodeConsumer::nodeInfoText(int mode)
{
    if (!isConnected())
        return QString();
    TLV_NODEINFO* info = GetNodeInfoExt(m_controllerHandle, m_nodeHandle, mode);
    if (!info)
        return QString();
    QString text;
    if (mode == TLV_NODEINFO_FULLNAME)
        text = QString::fromUtf8(info->fullName);
    else if (mode == TLV_NODEINFO_NAME)
        text = QString::fromUtf8(info->name);
    else if (mode == TLV_NODEINFO_UNIT)
        text = QString::fromUtf8(info->unit);
    // The text has been copied into the QString by now, so the info block can be released; each
    // path that obtained one passes here.
    DestroyNodeInfo(info);
    return text;
}

QString CSimpleNodeConsumer::getNodeFullName() { return nodeInfoText(TLV_NODEINFO_FULLNAME); }
QString CSimpleNodeConsumer::getNodeName() { return nodeInfoText(TLV_NODEINFO_NAME); }
QString CSimpleNodeConsumer::getNodeUnit() { return nodeInfoText(TLV_NODEINFO_UNIT); }

QString CSimpleNodeConsumer::getNodeTypeString()
{
    return CKovlinkQUtils::getNodeTypeString(m_controllerHandle, m_nodeHandle);
}

float CSimpleNodeConsumer::getNodeMinimum()
{
    float value = 0.0f;
    // A failed query gives 0, which a caller cannot tell from a real limit of 0. getNodeMaximum
    // does the same.
    return GetMin(m_controllerHandle, m_nodeHandle, &value) == 0 ? value : 0.0f;
}

float CSimpleNodeConsumer::getNodeMaximum()
{
    float value = 0.0f;
    return GetMax(m_controllerHandle, m_nodeHandle, &value) == 0 ? value : 0.0f;
}

QString CSimpleNodeConsumer::getNodeValue()
{
    // Resolves the path again, so a node that became available since the last lookup is found.
    // getNodeValueBin and getNodeValueBool use the stored handle as it is.
    updateNodeObject();
    return nodeValueToString(m_controllerHandle, m_nodeHandle);
}

QByteArray CSimpleNodeConsumer::getNodeValueBin()
{
    QByteArray value;
    CKovlinkQUtils::copyBinaryValue(m_controllerHandle, m_nodeHandle, value);
    return value;
}

bool CSimpleNodeConsumer::getNodeValueBool()
{
    if (!isConnected())
        return false;
    int value = 0;
    // False stands for a value of 0 as well as for a failed read.
    return GetNodeValueBool(m_controllerHandle, m_nodeHandle, &value) == 0 && value != 0;
}

QString CSimpleNodeConsumer::getToolTip()
{
    QString text = full_node_name() + QLatin1Char('\n') + getNodeTypeString();
    const int type = GetNodeType(m_controllerHandle, m_nodeHandle);
    // The limits are shown only for types in this range, so the test depends on the numeric order
    // of the VAR_TYPE constants. A minimum of 0.5 appears as "Min: 0.500".
    if (type >= VAR_TYPE_INT32 && type <= VAR_TYPE_REAL64) {
        text += QStringLiteral("\nMin: ") + QString::number(double(getNodeMinimum()), 'f', 3);
        text += QStringLiteral("\nMax: ") + QString::number(double(getNodeMaximum()), 'f', 3);
    }
    return text;
}

// Returns an empty string when the device or its info cannot be found, or when it has no driver
// text. The driver is copied before the info block is destroyed.
QString CSimpleNodeConsumer::getDriverForDevice(const QString& device)
{
    const QByteArray name = device.toUtf8();
    const HDevice handle = GetDevice(m_controllerHandle, name.constData());
    if (handle == -1)
        return QString();
    TLV_DEVICEINFO* info = GetDeviceInfo(m_controllerHandle, handle);
    if (!info)
        return QString();
    const QString driver = QString::fromUtf8(info->driver ? info->driver : "");
    DestroySingleDeviceInfo(info);
    return driver;
}

// Uses only the two handles and no member, so the queued write can call it without a consumer
// object. Errors and missing handles give an empty string, the same as an empty text value.
QString CSimpleNodeConsumer::nodeValueToString(HController hc, HNodeObject hno)
{
    if (hc == -1 || hno == -1)
        return QString();
    const int type = GetNodeType(hc, hno);
    if (type == VAR_TYPE_REAL32) {
        float value = 0.0f;
        if (GetNodeValueReal32(hc, hno, &value) != 0)
            return QString();
        // The C locale keeps the decimal point independent of the user's language, and
        // setNodeValueFromString parses with the same locale, so the text can be written back.
        return TLV_Common::CMathUtil::doubleToString(double(value), 6, QLocale::c());
    }
    if (type == VAR_TYPE_REAL64) {
        double value = 0.0;
        if (GetNodeValueReal64(hc, hno, &value) != 0)
            return QString();
        return TLV_Common::CMathUtil::doubleToString(value, 6, QLocale::c());
    }
    const int length = GetNodeValueStringLen(hc, hno);
    if (length < 0)
        return QString();
    // One byte more than the reported length for the terminator: a length of 5 gives a buffer of
    // 6.
    std::vector<char> buffer(size_t(length) + 1, '\0');
    if (GetNodeValueString(hc, hno, buffer.data(), int(buffer.size())) != 0)
        return QString();
    // Guarantees a terminator inside the buffer, even if the call filled it completely.
    buffer.back() = '\0';
    return QString::fromUtf8(buffer.data());
}

// True means that the write was queued, not that the controller accepted it. The task captures
// handles and text by value and no object pointer, so it does not depend on the consumer still
// existing when it runs.
bool CSimpleNodeConsumer::setNodeValueFromString(HController hc, HNodeObject hno, const QString& text)
{
    if (hc == -1 || hno == -1 || !modifyAllowed(hc, hno))
        return false;
    // Setting and sending run together in the controller's queue, so that a
    // redo and its undo reach the controller in order.
    CControllerTaskQueue::post(hc, [hc, hno, text]() {
        // Must be read before the node is set, because notifyRefused hands this earlier text on.
        const QString before = nodeValueToString(hc, hno);
        const int type = GetNodeType(hc, hno);
        int result = 0;
        if (type == VAR_TYPE_REAL32) {
            result = SetNodeValueReal32(hc, hno, float(TLV_Common::CMathUtil::stringToDouble(text, QLocale::c())));
        } else if (type == VAR_TYPE_REAL64) {
            result = SetNodeValueReal64(hc, hno, TLV_Common::CMathUtil::stringToDouble(text, QLocale::c()));
        } else {
            const QByteArray utf8 = text.toUtf8();
            result = SetNodeValueString(hc, hno, utf8.constData());
        }
        // WriteNode runs only if setting the value succeeded; a failure of either step takes the
        // same path below.
        if (result != 0 || WriteNode(hc, hno) != 0) {
            reportRefusedWrite(hc, hno, QString());
            // The widgets show the controller's value again.
            ReadNode(hc, hno);
            // Comes after ReadNode, so receivers are told only once the node has been read back.
            CNodeWriteNotifier::instance()->notifyRefused(hc, hno, before);
        }
    });
    return true;
}

void CSimpleNodeConsumer::process_connectionStateChanged(HController hc)
{
    m_controllerHandle = hc;
}

void CSimpleNodeConsumer::refreshFrame()
{
    // A real CQorFrameProxy is called directly; a widget recognised only by its class name gets
    // the same call by method name. Without a frame nothing happens.
    if (CQorFrameProxy* frame = getFrameProxy())
        frame->refresh_connections(true);
    else if (QWidget* widget = getFrameProxyWidget())
        QMetaObject::invokeMethod(widget, "refresh_connections", Q_ARG(bool, true));
}

void CSimpleNodeConsumer::process_node_created_slot(QString varname)
{
    runGuarded(this, "CSimpleNodeConsumer::process_node_created_slot()", [&]() {
        // A newly created node is recognised by its path, since no handle for it is held yet; a
        // deleted one is matched by handle.
        if (varname == full_node_name())
            refreshFrame();
    });
}

void CSimpleNodeConsumer::process_node_deleted_slot(HNodeObject HNO)
{
    runGuarded(this, "CSimpleNodeConsumer::process_node_deleted_slot()", [&]() {
        if (HNO == m_nodeHandle)
            refreshFrame();
    });
}

void CSimpleNodeConsumer::pushOrRun(QUndoCommand* command)
{
    // Without a stack the command runs once and is dropped.
    if (QUndoStack* stack = getUndoStack()) {
        // push() calls redo() itself and takes ownership, so the command must not be run before or
        // used after this line.
        stack->push(command);
    } else {
        command->redo();
        delete command;
    }
}

// Entry point for a value edited in the widget. It resolves the node again, checks the permission
// and only then creates the undoable command.
void CSimpleNodeConsumer::acceptLocalValue(QString value)
{
    runGuarded(this, "CSimpleNodeConsumer::acceptLocalValue()", [&]() {
        if (m_controllerHandle == -1 || m_nodeHandle == -1)
            return;
        updateNodeObject();
        // The lookup above may have failed, for example after the node disappeared, so the handle
        // is tested a second time.
        if (m_nodeHandle == -1)
            return;
        // A refused write leaves nothing on the stack that could not be undone.
        if (!modifyAllowed(m_controllerHandle, m_nodeHandle)) {
            reportRefusedWrite(m_controllerHandle, m_nodeHandle, full_node_name());
            // Puts the node's present value back into the widget in place of the refused input.
            // The call is queued, so it runs after the current edit handler has returned, and the
            // owner needs an invokable value_changed taking a QString.
            if (m_owner)
                QMetaObject::invokeMethod(m_owner, "value_changed", Qt::QueuedConnection,
                                          Q_ARG(QString, nodeValueToString(m_controllerHandle, m_nodeHandle)));
            return;
        }
        pushOrRun(new CSetNodeValueCommand(m_controllerHandle, m_nodeHandle, value));
    });
}

// Splits a pen path: "usr.pens.P1.dev1.a.b" gives pen "P1", device "dev1" and variable "a.b". With
// exactly four parts the variable is empty; with fewer the result is false and the outputs stay
// untouched.
bool CSimpleNodeConsumer::penParts(QString& pen, QString& device, QString& variable) const
{
    const QStringList parts = full_node_name().split(QLatin1Char('.'));
    if (parts.size() < 4)
        return false;
    pen = parts.at(2);
    device = parts.at(3);
    variable = parts.mid(4).join(QLatin1Char('.'));
    return true;
}

void CSimpleNodeConsumer::onAddPen(bool)
{
    runGuarded(this, "CSimpleNodeConsumer::onAddPen()", [&]() {
        QString pen, device, variable;
        if (!penParts(pen, device, variable))
            return;
        // The path holds no driver name, so it is looked up from the device at the time of the
        // click.
        const QString driver = getDriverForDevice(device);
        pushOrRun(new CAddPenVariableCommand(m_controllerHandle, pen, driver, device, variable));
    });
}

void CSimpleNodeConsumer::onRemovePen(bool)
{
    runGuarded(this, "CSimpleNodeConsumer::onRemovePen()", [&]() {
        QString pen, device, variable;
        if (!penParts(pen, device, variable))
            return;
        const QString driver = getDriverForDevice(device);
        pushOrRun(new CRemovePenVariableCommand(m_controllerHandle, pen, driver, device, variable));
    });
}

void CSimpleNodeConsumer::onValueToClipBoard(bool)
{
    // Resolves the path first, so the copied value belongs to the current node; without a node the
    // clipboard receives an empty text.
    updateNodeObject();
    QApplication::clipboard()->setText(nodeValueToString(m_controllerHandle, m_nodeHandle));
}

void CSimpleNodeConsumer::onNodeNameToClipBoard(bool)
{
    QApplication::clipboard()->setText(getNodeName());
}

void CSimpleNodeConsumer::onNodePathToClipBoard(bool)
{
    // Takes the full name the controller reports for the stored handle, not the path put together
    // locally.
    QApplication::clipboard()->setText(getNodeFullName());
}

// Enables at most one of the two pen actions: removing when the pen variable exists, adding when
// it does not but the device node behind it can be used in a pen.
void CSimpleNodeConsumer::updatePenActions()
{
    const QString name = full_node_name();
    // Paths outside the pens and those of the default pen allow neither action.
    if (!name.startsWith(QLatin1String("usr.pens")) || name.startsWith(QLatin1String("usr.pens.default"))) {
        m_addPen->setEnabled(false);
        m_removePen->setEnabled(false);
        return;
    }
    const QByteArray utf8 = name.toUtf8();
    const bool exists = GetNodeFromCache(m_controllerHandle, utf8.constData()) != -1;
    m_removePen->setEnabled(exists);
    if (exists) {
        m_addPen->setEnabled(false);
        return;
    }
    const QStringList parts = name.split(QLatin1Char('.'));
    bool penable = false;
    if (parts.size() >= 4) {
        // Drops "usr.pens" and the pen name: "usr.pens.P1.dev1.power" becomes "dev.dev1.power",
        // the node on the device itself.
        const QByteArray devicePath = (QStringLiteral("dev.") + parts.mid(3).join(QLatin1Char('.'))).toUtf8();
        const HNodeObject device = GetNodeFromCache(m_controllerHandle, devicePath.constData());
        int flag = 0;
        // The order matters: IsPenable is asked only with a valid handle, and its flag counts only
        // if the call succeeded.
        penable = device != -1 && IsPenable(m_controllerHandle, device, &flag) == 0 && flag == 1;
    }
    m_addPen->setEnabled(penable);
}

void CSimpleNodeConsumer::updateClipboardActions()
{
    const bool connected = isConnected();
    m_valueToClipboard->setEnabled(connected);
    m_nodeNameToClipboard->setEnabled(connected);
    m_nodePathToClipboard->setEnabled(connected);
}

// The action states are computed on each call, so callers fetch the menu right before showing it.
// It is the same menu each time and stays owned by this object, so callers must not delete it.
QMenu* CSimpleNodeConsumer::getPopupMenu()
{
    updatePenActions();
    updateClipboardActions();
    return m_menu;
}

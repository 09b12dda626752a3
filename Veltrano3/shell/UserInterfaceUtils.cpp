/*
 * Stateless helpers for docks, views, dialogs and log texts. Most of them ask an object with
 * qobject_cast for the small interface they need and fall back to an empty or default result when
 * it is absent. Connecting and disconnecting by name share one method lookup, so both resolve the
 * same arguments in the same way. The tool tips of locked views share one builder, and captions
 * are filled in fixed steps: content, then number, then name.
 */
#include "Veltrano3/shell/UserInterfaceUtils.h"

#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/interfaces/IDesiredControllerId.h"
#include "Veltrano3/interfaces/IDesiredNodeName.h"
#include "Veltrano3/interfaces/IDockWidgetExtensions.h"
#include "Veltrano3/interfaces/IDockWidgetTitle.h"
#include "Veltrano3/interfaces/ILockView.h"
#include "Veltrano3/interfaces/IViewedController.h"
#include "Veltrano3/interfaces/IViewedNode.h"

#include <QCryptographicHash>
#include <QDockWidget>
#include <QFile>
#include <QLocale>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>
#include <QWidget>
#include <QtDebug>

namespace {

// These spellings must match the placeholders in ProgramConstants.h; a placeholder spelled
// differently there would stay in the caption unexpanded.
const QString ContentPlaceholder = QStringLiteral("%CONTENT");
const QString IdPlaceholder = QStringLiteral("%ID");
const QString NamePlaceholder = QStringLiteral("%NAME");
// A line of a locked view's tool tip that names what the view waits for.
const QString DesiredLine = QStringLiteral("&nbsp;&nbsp;&nbsp; &nbsp;&nbsp;&nbsp; %1 <BR>");

// Qt's normalised form without the prefix that SIGNAL() and SLOT() add.
QByteArray normalised(const char* signature)
{
    // An empty signature matches no method, so a null one ends as a failed lookup instead of being
    // read.
    if (!signature)
        return QByteArray();
    QByteArray text(signature);
    // SLOT() puts '1' and SIGNAL() puts '2' before the signature. No method name can begin with a
    // digit, so removing it is unambiguous: "2moved( int )" becomes "moved(int)".
    if (!text.isEmpty() && (text.at(0) == '1' || text.at(0) == '2'))
        text.remove(0, 1);
    return QMetaObject::normalizedSignature(text.constData());
}

// The sender's signal and the receiver's slot, or the receiver's signal of
// the same signature when it has no such slot.
bool findMethods(QObject* sender, const char* signal, QObject* receiver, const char* method,
                 QMetaMethod& signalMethod, QMetaMethod& receiverMethod)
{
    if (!sender || !receiver)
        return false;
    const QByteArray signalSignature = normalised(signal);
    const int signalIndex = sender->metaObject()->indexOfSignal(signalSignature.constData());
    if (signalIndex < 0)
        return false;
    signalMethod = sender->metaObject()->method(signalIndex);
    receiverMethod = CUserInterfaceUtils::getSlotBySignature(receiver, method);
    if (!receiverMethod.isValid()) {
        // The fallback searches for the sender's signature, not for the method that was asked for.
        // With signal "changed(int)" and a missing slot "onChanged(int)", the receiver's own
        // signal "changed(int)" is taken.
        const int forwardIndex = receiver->metaObject()->indexOfSignal(signalSignature.constData());
        if (forwardIndex < 0)
            return false;
        receiverMethod = receiver->metaObject()->method(forwardIndex);
    }
    // Both output methods are set at this point; after a false result they must not be used.
    return true;
}

QString shortestNumberText(double value)
{
    // Writes the fewest digits that still read back as the same double, so 96.0 becomes "96" and
    // 1.25 stays "1.25".
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

} // namespace

bool CUserInterfaceUtils::connectByName(QObject* sender, const char* signal, QObject* receiver, const char* method,
                                        Qt::ConnectionType type)
{
    QMetaMethod signalMethod;
    QMetaMethod receiverMethod;
    if (!findMethods(sender, signal, receiver, method, signalMethod, receiverMethod))
        return false;
    // Finding both methods is not enough: Qt still refuses incompatible arguments, and with
    // Qt::UniqueConnection a duplicate. The connection handle is then invalid and converts to
    // false.
    return bool(QObject::connect(sender, signalMethod, receiver, receiverMethod, type));
}

bool CUserInterfaceUtils::disconnectByName(QObject* sender, const char* signal, QObject* receiver,
                                           const char* method)
{
    QMetaMethod signalMethod;
    QMetaMethod receiverMethod;
    if (!findMethods(sender, signal, receiver, method, signalMethod, receiverMethod))
        return false;
    // The lookup repeats the choice made when connecting, including the fallback to a forwarded
    // signal, so callers pass the same arguments as to connectByName. False also when there was no
    // such connection.
    return QObject::disconnect(sender, signalMethod, receiver, receiverMethod);
}

QMetaMethod CUserInterfaceUtils::getSlotBySignature(QObject* object, const char* signature)
{
    if (!object)
        return QMetaMethod();
    // Finds inherited slots as well, but not signals or methods that are merely invokable;
    // findMethods relies on this to reach its signal fallback.
    const int index = object->metaObject()->indexOfSlot(normalised(signature).constData());
    return index < 0 ? QMetaMethod() : object->metaObject()->method(index);
}

QList<QWidget*> CUserInterfaceUtils::getAllChildWidgets(QObject* object, int depth)
{
    QList<QWidget*> widgets;
    if (!object)
        return widgets;
    // Only the starting object adds itself. In the recursion the caller has already appended the
    // widget, so without the depth test it would be listed twice.
    if (depth == 0) {
        if (QWidget* widget = qobject_cast<QWidget*>(object))
            widgets.append(widget);
    }
    // Walks depth first: a window with children A and C, where A holds B, gives window, A, B, C. A
    // starting object that is no widget is left out, but its widget children are still collected.
    for (QObject* child : object->children()) {
        if (QWidget* widget = qobject_cast<QWidget*>(child)) {
            widgets.append(widget);
            widgets.append(getAllChildWidgets(widget, depth + 1));
        }
    }
    return widgets;
}

bool CUserInterfaceUtils::askAndRun(QWidget* parent, const QString& title, const QString& text,
                                    const std::function<void()>& function)
{
    // The call blocks until the box is closed, while a nested event loop keeps the program
    // running. Objects the function uses can therefore change or be deleted before it runs.
    const QMessageBox::StandardButton answer = QMessageBox::question(
        parent, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // An empty function would throw; nothing ran, so the answer is false.
    if (answer != QMessageBox::Yes || !function)
        return false;
    // Runs synchronously in the caller's thread. The true that follows says that the function ran,
    // not that its work succeeded.
    function();
    return true;
}

QString CUserInterfaceUtils::getPlainViewTitle(int viewKind)
{
    // The second argument of tr() is part of the key for the translation, so changing it detaches
    // existing translations. The text is looked up on each call and thus follows a language
    // change.
    switch (viewKind) {
    case 1: return tr("Inspector", "The plain widget title of the Inspector view");
    case 2: return tr("Job Control", "The plain widget title of the JobControl view");
    case 3: return tr("Messages", "The plain widget title of the Messages view");
    case 4: return tr("Navigator", "The plain widget title of the Navigator view");
    case 5: return tr("Node Properties", "The plain widget title of the NodeProperties view");
    case 6: return tr("Timed Signal Stream Recorder", "The plain widget title of the TSSRecorder view");
    case 7: return tr("Plugin", "The plain widget title of the Plugin view");
    case 8: return tr("UiFileContainer", "The plain widget title of the UiFileContainer view");
    case 9: return tr("Vector Editor", "The plain widget title of the VectorEditor view");
    default: return QString();
    }
}

QString CUserInterfaceUtils::getViewedContentName(QDockWidget* dock)
{
    // A null dock, or one of another class, casts to null and ends in the empty name below.
    const CDockWidgetView* viewDock = qobject_cast<CDockWidgetView*>(dock);
    QWidget* view = viewDock ? viewDock->getView() : nullptr;
    if (!view)
        return QString();
    // A node view names its node; only a view without nodes names its controller.
    if (const IViewedNode* nodeView = qobject_cast<IViewedNode*>(view)) {
        TLV_CAL::CAbstractNode* node = nodeView->getViewedNode();
        return node ? node->getName() : QString();
    }
    if (const IViewedController* controllerView = qobject_cast<IViewedController*>(view)) {
        TLV_CAL::CAbstractSystemController* controller = controllerView->getViewedController();
        return controller ? controller->getName() : QString();
    }
    return QString();
}

QString CUserInterfaceUtils::expandWidgetCaption(QDockWidget* dock, const QString& pattern)
{
    // Works on a copy, because the untouched pattern is needed later to tell where the content
    // stood. The content has to be settled before the number and name, since the trimming below
    // searches for their placeholders.
    QString caption = pattern;
    if (caption.contains(ContentPlaceholder)) {
        const QString content = getViewedContentName(dock);
        if (!content.isEmpty()) {
            caption.replace(ContentPlaceholder, content);
        } else {
            // With "%CONTENT - %NAME - [%ID]" and no content, " - %NAME - [%ID]" is left here and
            // the loop below cuts it to "%NAME - [%ID]". Content in the middle of a pattern loses
            // just its placeholder; the separators on both sides stay.
            caption.remove(ContentPlaceholder);
            if (pattern.startsWith(ContentPlaceholder)) {
                // Drop the separator that followed the content.
                while (!caption.isEmpty() && !caption.startsWith(QLatin1Char('%')))
                    caption.remove(0, 1);
            } else if (pattern.endsWith(ContentPlaceholder)) {
                // Drop the separator before the content, keeping one character
                // after the last remaining placeholder.
                const int lastId = caption.lastIndexOf(IdPlaceholder);
                // The later of the two placeholders sets the cut. The extra character keeps a
                // closing bracket: "%NAME - [%ID] - %CONTENT" is cut to "%NAME - [%ID]". In "[%ID]
                // - %NAME - %CONTENT" the name starts at 8, so the cut at 8 + 5 + 1 = 14 keeps the
                // space after it.
                const int lastName = caption.lastIndexOf(NamePlaceholder);
                if (lastId >= 0 && lastId > lastName)
                    caption.truncate(lastId + IdPlaceholder.size() + 1);
                else if (lastName >= 0)
                    caption.truncate(lastName + NamePlaceholder.size() + 1);
            }
        }
    }
    if (caption.contains(IdPlaceholder)) {
        const IDockWidgetExtensions* extensions = qobject_cast<IDockWidgetExtensions*>(dock);
        // A dock without a number leaves the surrounding text in place, so "[%ID]" becomes "[]".
        caption.replace(IdPlaceholder, extensions ? QString::number(extensions->getDockNumber()) : QString());
    }
    if (caption.contains(NamePlaceholder)) {
        const IDockWidgetTitle* title = qobject_cast<IDockWidgetTitle*>(dock);
        caption.replace(NamePlaceholder, title ? title->getPlainTitle() : QString());
    }
    return caption;
}

QString CUserInterfaceUtils::getLockedViewToolTip(QObject* view, bool hasViewedContent, const QString& follows,
                                                  const QString& lockedToViewed, const QString& lockedTo,
                                                  bool withDesiredNodeName)
{
    // Each result starts with this heading; a view without ILockView gets nothing more.
    QString text = tr("View content: <BR>");
    const ILockView* lockView = qobject_cast<ILockView*>(view);
    if (!lockView)
        return text;
    // The order of the tests matters: an unlocked view follows the context whether or not it shows
    // something, and the desired names are listed just for a locked view that shows nothing.
    if (!lockView->isViewLocked())
        return text + follows;
    if (hasViewedContent)
        return text + lockedToViewed;
    text += lockedTo;
    // The controller's line comes before the node's. A locked node view waiting for node N on
    // controller C thus lists C, then N, then the closing line.
    if (const IDesiredControllerId* controllerId = qobject_cast<IDesiredControllerId*>(view))
        text += DesiredLine.arg(controllerId->getDesiredControllerId());
    if (withDesiredNodeName) {
        if (const IDesiredNodeName* nodeName = qobject_cast<IDesiredNodeName*>(view))
            text += DesiredLine.arg(nodeName->getDesiredNodeName());
    }
    return text + tr("&nbsp;&nbsp;&nbsp; which is curently not available");
}

QString CUserInterfaceUtils::getLockedNodeViewToolTip(QObject* view, TLV_CAL::CAbstractNode* viewedNode)
{
    // The node is tested for null and not read otherwise. The final true adds the desired node's
    // name.
    return getLockedViewToolTip(view, viewedNode != nullptr, tr("&nbsp;&nbsp;&nbsp; follows the node context"),
                                tr("&nbsp;&nbsp;&nbsp; is locked to viewed node"),
                                tr("&nbsp;&nbsp;&nbsp; is locked to node: <BR>"), true);
}

QString CUserInterfaceUtils::getLockedControllerViewToolTip(QObject* view,
                                                            TLV_CAL::CAbstractSystemController* viewedController)
{
    // The final false leaves out a node line, even if the view also offers IDesiredNodeName.
    return getLockedViewToolTip(view, viewedController != nullptr,
                                tr("&nbsp;&nbsp;&nbsp; follows the controller context"),
                                tr("&nbsp;&nbsp;&nbsp; is locked to viewed controller"),
                                tr("&nbsp;&nbsp;&nbsp; is locked to controller: <BR>"), false);
}

QString CUserInterfaceUtils::getViewedControllerToolTip(TLV_CAL::CAbstractSystemController* controller)
{
    QString text = tr("Viewed controller: <BR>");
    if (controller)
        text += QStringLiteral("&nbsp;&nbsp;&nbsp; %1").arg(controller->getName());
    else
        text += tr("&nbsp;&nbsp;&nbsp; none");
    return text;
}

QString CUserInterfaceUtils::getViewedNodeToolTip(TLV_CAL::CAbstractNode* node)
{
    QString text = tr("Viewed node: <BR>");
    if (node) {
        // A node without an owner still gets its first line, with the controller's name left
        // blank.
        TLV_CAL::CAbstractSystemController* controller = node->getOwner();
        text += QStringLiteral("&nbsp;&nbsp;&nbsp; %1 <BR>").arg(controller ? controller->getName() : QString());
        text += QStringLiteral("&nbsp;&nbsp;&nbsp; %1").arg(node->getFullName());
    } else {
        text += tr("&nbsp;&nbsp;&nbsp; none");
    }
    return text;
}

QString CUserInterfaceUtils::getMainWindowTitle()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'), Qt::KeepEmptyParts);
    const QString title = tr("Veltrano", "The Veltrano main window title.");
    if (parts.size() < 3)
        return title;
    return title + QLatin1Char(' ') + parts.mid(0, 3).join(QLatin1Char('.'));
}

QString CUserInterfaceUtils::getScreenInfoText(QScreen* screen, const QString& prefix)
{
    if (!screen)
        return QString();
    const QSize size = screen->size();
    const QSizeF physicalSize = screen->physicalSize();
    // The prefix is joined outside the arg() calls, so a percent sign in it is not taken for a
    // placeholder. The last line has no line break; a caller that appends more text must add one.
    return prefix + QStringLiteral("Size                = %1 x %2 px \n").arg(size.width()).arg(size.height())
        + prefix
        + QStringLiteral("PhysicalSize        = %1 x %2 mm \n")
              .arg(shortestNumberText(physicalSize.width()), shortestNumberText(physicalSize.height()))
        + prefix + QStringLiteral("Logical resolution  = %1 dpi \n").arg(shortestNumberText(screen->logicalDotsPerInch()))
        + prefix + QStringLiteral("Physical resolution = %1 dpi \n").arg(shortestNumberText(screen->physicalDotsPerInch()))
        + prefix + QStringLiteral("DevicePixelRatio    = %1 ").arg(shortestNumberText(screen->devicePixelRatio()));
}

CUserInterfaceUtils::FileDigest CUserInterfaceUtils::getFileMd5(QFile& file)
{
    if (!file.exists())
        return {QByteArray(), false};
    // A closed file is opened here and left open for the caller to close; one that is already open
    // keeps its mode.
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly))
        return {QByteArray(), false};
    // An open file may be write-only or stand at any position. Going back to the start makes the
    // digest cover the whole file; afterwards the position is at the end.
    if (!file.isReadable() || !file.seek(0))
        return {QByteArray(), false};
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&file))
        return {QByteArray(), false};
    // An empty file is a success with the MD5 of no data, so callers must test the bool to detect
    // a failure.
    return {hash.result(), true};
}

QSize CUserInterfaceUtils::getDockIconSize()
{
    return QSize(18, 18);
}

QFileDialog::Options CUserInterfaceUtils::getDefaultFileDialogOptions()
{
    // Each call writes these two lines to the debug output, then returns the file type manager's
    // answer unchanged.
    qDebug() << "CUserInterfaceUtils::getDefaultFileDialogOptions is deprecated!";
    qDebug() << "Use TLV_Common::CFileTypeManager::getDefaultFileDialogOptions() instead of!";
    return TLV_Common::CFileTypeManager::getDefaultFileDialogOptions();
}

bool CUserInterfaceUtils::dontUseNativeFileDialogs()
{
    return TLV_Common::CFileTypeManager::dontUseNativeFileDialogs();
}

bool CUserInterfaceUtils::lessByDockNumber(QDockWidget* first, QDockWidget* second)
{
    const IDockWidgetExtensions* a = qobject_cast<IDockWidgetExtensions*>(first);
    const IDockWidgetExtensions* b = qobject_cast<IDockWidgetExtensions*>(second);
    // Equal numbers also give false in both directions, as a sort predicate requires. For a
    // consistent order, the docks being sorted should all have numbers.
    if (!a || !b)
        return false;
    return a->getDockNumber() < b->getDockNumber();
}

#include "Veltrano3/views/UiFileContainerViewWidget.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/interfaces/WidgetHost.h"
#include "QorWidgets/proxies/QorFrameProxy.h"
#include "QorWidgets/widgets/QorBasePath.h"
#include "TLV_CAL/controllers/AbstractSystemController.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/resources/ControllerResourcesManager.h"
#include "Veltrano3/shell/ContextManager.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/UserFileReader.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <QtDesigner/QFormBuilder>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;
using Manager = CVeltranoLifetimeManager;

namespace {

CAbstractSystemController* containerOwnerOf(CAbstractNode* node)
{
    return node ? node->getOwner() : nullptr;
}

// Only regular files are read: a pipe or a device named by a layout file or
// a drop would block the loader or feed it without end.
bool isFormFile(const QString& name)
{
    return !name.isEmpty() && QFileInfo(name).isFile();
}

void giveWidgetHost(QWidget* widget)
{
    if (auto* host = qobject_cast<IWidgetHost*>(widget))
        host->setWidgetHost(Manager::instance());
}

} // namespace

CUiFileContainerViewWidget::CUiFileContainerViewWidget(QWidget* parent) : QWidget(parent)
{
    setupUi();
    m_VerticalLayout->setContentsMargins(0, 0, 0, 0);
    m_FrameProxy->setWidgetHost(Manager::instance());
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            &CUiFileContainerViewWidget::process_customContextMenuRequested);
    if (TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList())
        connect(list, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                &CUiFileContainerViewWidget::process_systemControllerConnectionStateChanged);
    setAcceptDrops(true);
}

CUiFileContainerViewWidget::~CUiFileContainerViewWidget()
{
    disconnect(this, nullptr, this, nullptr);
    if (TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList())
        disconnect(list, nullptr, this, nullptr);
    // The frame proxy lets go of the controller.
    setViewedNode(nullptr);
}

void CUiFileContainerViewWidget::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("FUiFileContainerViewWidget"));
    resize(567, 383);
    setWindowTitle(QStringLiteral("Ui File Container"));
    m_VerticalLayout = new QVBoxLayout(this);
    m_VerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_VerticalLayout->setSpacing(6);
    m_VerticalLayout->setContentsMargins(0, 0, 0, 0);
    m_FrameProxy = new CQorFrameProxy(this);
    m_FrameProxy->setObjectName(QStringLiteral("QorControllerProxy_1"));
    m_BasePath = new QorBasePath(m_FrameProxy);
    m_BasePath->setObjectName(QStringLiteral("QorBasePath_1"));
    // Out of sight above the form: it only carries the path.
    m_BasePath->setGeometry(QRect(0, -80, 300, 80));
    m_BasePath->setMinimumSize(QSize(0, 0));
    m_BasePath->setMaximumSize(QSize(300, 80));
    m_BasePath->setProperty("labelVisible", false);
    m_BasePath->setProperty("buttonVisible", false);
    m_BasePath->setProperty("comboVisible", false);
    m_VerticalLayout->addWidget(m_FrameProxy);
}

void CUiFileContainerViewWidget::report(const char* place)
{
    CVeltranoMessageHandler::instance()->appendException(this, QString::fromLatin1(place));
}

QSize CUiFileContainerViewWidget::getContentSizeHint() const
{
    return m_Form ? m_Form->sizeHint() : sizeHint();
}

QString CUiFileContainerViewWidget::basePathOf(CAbstractNode* node)
{
    if (!node)
        return QString();
    return node->getFullName() + (node->getTopType() == QLatin1String("JOB") ? QStringLiteral("..")
                                                                              : QStringLiteral("."));
}

// ---- form file

void CUiFileContainerViewWidget::setUiFileName(const QString& fileName)
{
    m_CheckedRoot.clear();
    applyUiFileName(fileName);
}

void CUiFileContainerViewWidget::applyUiFileName(const QString& fileName)
{
    try {
        if (fileName == m_UiFileName || (fileName.isEmpty() && m_UiFileName.isEmpty()))
            return;
        if (!fileName.isEmpty() && !isFormFile(fileName)) {
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_FileNotFound, this, QStringLiteral("CUiFileContainerViewWidget::setUiFileName()"),
                QStringLiteral("FILE"), fileName);
            return;
        }
        m_UiFileName = fileName;
        retranslateUi();
        emit uiFileNameChanged();
    } catch (...) {
        report("CUiFileContainerViewWidget::setUiFileName()");
    }
}

void CUiFileContainerViewWidget::setCheckedUiFileName(const QString& fileName, const QString& resourceRoot)
{
    m_CheckedRoot = resourceRoot;
    // The same file again is read again: the user may have changed it.
    if (!fileName.isEmpty() && fileName == m_UiFileName)
        retranslateUi();
    else
        applyUiFileName(fileName);
}

void CUiFileContainerViewWidget::resetCurrentUi()
{
    try {
        QWidget* form = m_Form;
        m_Form = nullptr;
        if (!form)
            return;
        form->hide();
        form->setEnabled(false);
        if (m_FormLayout)
            m_FormLayout->removeWidget(form);
        form->setParent(nullptr);
        form->deleteLater();
    } catch (...) {
        report("CUiFileContainerViewWidget::resetCurrentUi()");
    }
}

void CUiFileContainerViewWidget::retranslateUi()
{
    try {
        if (!isFormFile(m_UiFileName))
            return;
        // A form named by a resource path came from a controller's file and
        // reaches only that file's resources.
        const QString resourceRoot = CResourceRootFormBuilder::resourceRootOf(m_UiFileName);
        const QString root = resourceRoot.isEmpty() ? m_CheckedRoot : resourceRoot;
        const QString name = resourceRoot.isEmpty()
                                 ? m_UiFileName
                                 : CResourceRootFormBuilder::resolveInsideRoot(m_UiFileName, root, root);
        static const QString place = QStringLiteral("CUiFileContainerViewWidget::retranslateUi()");
        QWidget* form = nullptr;
        QString cause;
        QByteArray bytes;
        if (name.isEmpty()) {
            cause = QStringLiteral("the form lies outside the controller's resources");
        } else if (!CUserFileReader::read(name, CResourceRootFormBuilder::MaxFormBytes, bytes, this, place, &cause)) {
            // A form beyond the bound is reported as such already.
            if (cause.isEmpty())
                return;
        } else if (!root.isEmpty()) {
            CResourceRootFormBuilder builder(root, name);
            form = builder.loadChecked(bytes, nullptr, &cause);
        } else {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QFormBuilder* builder = Manager::getFormBuilder();
            form = builder->load(&buffer, nullptr);
            cause = builder->errorString();
        }
        // A file the loader cannot read leaves the form shown so far in place.
        if (!form) {
            CVeltranoMessageHandler::instance()->appendMessage(
                VT_OperationFailed, this, place,
                QStringLiteral("OPERATION"), tr("Loading the form %1").arg(m_UiFileName), QStringLiteral("CAUSE"),
                cause);
            return;
        }
        resetCurrentUi();
        m_Form = form;
        giveWidgetHost(form);
        for (QWidget* widget : form->findChildren<QWidget*>())
            giveWidgetHost(widget);
        if (!m_FormLayout) {
            m_FormLayout = new QVBoxLayout();
            m_FormLayout->setContentsMargins(0, 0, 0, 0);
            m_FormLayout->setSpacing(0);
        }
        m_FormLayout->addWidget(form);
        if (m_FrameProxy->layout() != m_FormLayout)
            m_FrameProxy->setLayout(m_FormLayout);
        emit classNamesWhiteListChanged(this);
        translateForm();
        CAbstractSystemController* controller = containerOwnerOf(m_ViewedNode);
        if (controller && controller->isConnected())
            m_FrameProxy->connectExternalController(controller->getControllerHandle());
    } catch (...) {
        report("CUiFileContainerViewWidget::retranslateUi()");
    }
}

// A controller's form is translated by that controller's firmware
// translation alone, the form's name the context and the text in the file the
// source; the program's own texts never pass through a controller's.
void CUiFileContainerViewWidget::translateForm()
{
    if (!m_Form)
        return;
    const QString context = m_Form->objectName();
    const QString form = m_UiFileName;
    // A translated text is held to the form's own resources as the form's are.
    const QString root = CResourceRootFormBuilder::resourceRootOf(form);
    QString refused;
    const auto translate = [&context, &form, &root, &refused](const QString& text) {
        const QString translated =
            TLV_CAL::CControllerResourcesManager::instance()->translateResourceText(form, context, text);
        if (translated == text)
            return text;
        const QString outside = CResourceRootFormBuilder::outsideReferenceOfText(translated, root);
        if (outside.isEmpty())
            return translated;
        if (refused.isEmpty())
            refused = outside;
        return text;
    };
    QList<QWidget*> widgets{m_Form};
    widgets << m_Form->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant toolTip = widget->property("toolTip");
        if (toolTip.type() == QVariant::String && !toolTip.toString().isEmpty())
            widget->setToolTip(translate(toolTip.toString()));
        if (auto* group = qobject_cast<QGroupBox*>(widget)) {
            group->setTitle(translate(group->title()));
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(translate(label->text()));
        } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
            button->setText(translate(button->text()));
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setTabText(i, translate(tabs->tabText(i)));
                tabs->setTabToolTip(i, translate(tabs->tabToolTip(i)));
            }
        } else if (widget->inherits("QorSimpleCheckBox")) {
            widget->setProperty("text", translate(widget->property("text").toString()));
        }
    }
    if (!refused.isEmpty())
        CVeltranoMessageHandler::instance()->appendMessage(
            VT_OperationFailed, this, QStringLiteral("CUiFileContainerViewWidget::translateForm()"),
            QStringLiteral("OPERATION"), tr("Translating the form %1").arg(m_UiFileName), QStringLiteral("CAUSE"),
            tr("the controller's translation was refused: %1").arg(refused));
}

QStringList CUiFileContainerViewWidget::getClassNamesWhiteList() const
{
    QStringList names;
    const auto add = [&names](const QObject* object) {
        const QString name = QString::fromLatin1(object->metaObject()->className());
        if (!names.contains(name))
            names << name;
    };
    add(this);
    add(m_FrameProxy);
    add(m_BasePath);
    if (m_Form) {
        add(m_Form);
        for (const QWidget* widget : m_Form->findChildren<QWidget*>())
            add(widget);
    }
    return names;
}

// ---- viewed node and lock

TLV_CAL::CAbstractNode* CUiFileContainerViewWidget::getViewedNode() const
{
    return m_ViewedNode;
}

void CUiFileContainerViewWidget::setViewedNode(CAbstractNode* node)
{
    try {
        CAbstractNode* previous = m_ViewedNode;
        if (node == previous) {
            CAbstractSystemController* controller = containerOwnerOf(node);
            if (node && controller && controller->isConnected()) {
                m_FrameProxy->connectExternalController(controller->getControllerHandle());
                m_BasePath->setPathName(basePathOf(node));
            }
            return;
        }
        CAbstractSystemController* oldController = containerOwnerOf(previous);
        CAbstractSystemController* newController = containerOwnerOf(node);
        if (oldController && oldController != newController)
            m_FrameProxy->disconnectExternalController(oldController->getControllerHandle());
        m_BasePath->setPathName(QString());
        if (newController && newController->isConnected())
            m_FrameProxy->connectExternalController(newController->getControllerHandle());
        if (previous)
            disconnect(previous, &CAbstractNode::nodeDestroying, this,
                       &CUiFileContainerViewWidget::process_nodeDestroying);
        m_ViewedNode = node;
        if (node) {
            m_DesiredNodeName = node->getFullName();
            m_DesiredControllerId = newController ? newController->getFriendlyHardwareId() : QString();
            connect(node, &CAbstractNode::nodeDestroying, this, &CUiFileContainerViewWidget::process_nodeDestroying);
        } else {
            m_DesiredNodeName = QString();
            m_DesiredControllerId = QString();
        }
        if (newController && newController->isConnected())
            m_BasePath->setPathName(basePathOf(node));
        emit viewedNodeChanged(node, previous);
    } catch (...) {
        report("CUiFileContainerViewWidget::setViewedNode()");
    }
}

void CUiFileContainerViewWidget::forgetViewedNode()
{
    CAbstractNode* previous = m_ViewedNode;
    if (previous)
        disconnect(previous, &CAbstractNode::nodeDestroying, this,
                   &CUiFileContainerViewWidget::process_nodeDestroying);
    m_ViewedNode = nullptr;
    emit viewedNodeChanged(nullptr, previous);
}

void CUiFileContainerViewWidget::process_nodeDestroying(QObject* sender)
{
    if (sender && sender == m_ViewedNode)
        forgetViewedNode();
}

void CUiFileContainerViewWidget::onNodeContextChanged(CAbstractNode* currentContext, CAbstractNode*)
{
    try {
        if (!m_Locked && currentContext != m_ViewedNode)
            setViewedNode(currentContext);
    } catch (...) {
        report("CUiFileContainerViewWidget::onNodeContextChanged()");
    }
}

void CUiFileContainerViewWidget::setViewLocked(bool locked)
{
    if (locked == m_Locked)
        return;
    m_Locked = locked;
    emit viewLockStateChanged(locked);
    if (!locked) {
        CContextManager* contexts = Manager::getContextManager();
        setViewedNode(contexts ? contexts->getNodeContext() : nullptr);
    }
}

void CUiFileContainerViewWidget::process_systemControllerConnectionStateChanged(
    CAbstractSystemController* sender, TLV_CAL::SystemControllerConnectionState newState,
    TLV_CAL::SystemControllerConnectionState)
{
    try {
        if (!sender || m_DesiredControllerId.isEmpty() || sender->getFriendlyHardwareId() != m_DesiredControllerId)
            return;
        if (newState == TLV_CAL::Connected) {
            if (!m_ViewedNode && !m_DesiredNodeName.isEmpty())
                setViewedNode(sender->getNode(m_DesiredNodeName));
        } else if (newState == TLV_CAL::Disconnecting) {
            // The desired path and controller stay for the reconnection.
            m_FrameProxy->disconnectExternalController(sender->getControllerHandle());
            m_BasePath->setPathName(QString());
            forgetViewedNode();
        }
    } catch (...) {
        report("CUiFileContainerViewWidget::process_systemControllerConnectionStateChanged()");
    }
}

void CUiFileContainerViewWidget::process_customContextMenuRequested(QPoint point)
{
    emit requestContextMenu(this, m_ViewedNode, mapToGlobal(point));
}

// ---- layout file

QByteArray CUiFileContainerViewWidget::getWidgetData() const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    QString controllerId;
    QString nodePath;
    if (m_Locked) {
        controllerId = m_DesiredControllerId;
        nodePath = m_DesiredNodeName;
    } else if (m_ViewedNode) {
        CAbstractSystemController* owner = containerOwnerOf(m_ViewedNode);
        controllerId = owner ? owner->getFriendlyHardwareId() : QString();
        nodePath = m_ViewedNode->getFullName();
    }
    stream << qint32(1) << m_UiFileName << m_Locked << controllerId << nodePath;
    return data;
}

bool CUiFileContainerViewWidget::setWidgetData(const QByteArray& data, int)
{
    try {
        if (data.isEmpty())
            return true;
        QDataStream stream(data);
        qint32 version = 0;
        QString fileName;
        stream >> version >> fileName;
        if (stream.status() != QDataStream::Ok)
            return false;
        // A form file that is gone is reported; lock and node still come back.
        setUiFileName(fileName);
        bool locked = false;
        QString controllerId;
        QString nodePath;
        stream >> locked >> controllerId >> nodePath;
        if (stream.status() != QDataStream::Ok)
            return false;
        setViewLocked(locked);
        if (!controllerId.isEmpty() && !nodePath.isEmpty()) {
            TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
            const int index = list ? list->indexOf(controllerId) : -1;
            CAbstractSystemController* controller = index >= 0 ? list->at(index) : nullptr;
            if (controller) {
                CAbstractNode* node =
                    (controller && controller->isConnected()) ? controller->getNode(nodePath) : nullptr;
                if (node) {
                    setViewedNode(node);
                } else {
                    m_DesiredControllerId = controllerId;
                    m_DesiredNodeName = nodePath;
                }
            }
        }
        return true;
    } catch (...) {
        report("CUiFileContainerViewWidget::setWidgetData()");
        return false;
    }
}

// ---- drops

QString CUiFileContainerViewWidget::droppedFormFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return QString();
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QString file = urls.first().toLocalFile();
    return isFormFile(file) && QFileInfo(file).suffix().toLower() == QLatin1String("ui") ? file : QString();
}

bool CUiFileContainerViewWidget::acceptsDrop(const QMimeData* data) const
{
    return data && (data->hasFormat(CAbstractNode::getNodeInfoMimeType()) || !droppedFormFile(data).isEmpty());
}

bool CUiFileContainerViewWidget::dropData(const QMimeData* data)
{
    if (!data)
        return false;
    if (data->hasFormat(CAbstractNode::getNodeInfoMimeType())) {
        TLV_CAL::CSystemControllerList* list = Manager::getSystemControllerList();
        CAbstractNode* node = list ? list->findDroppedNode(data) : nullptr;
        // Only the node the data names: a stale handle may now mirror another.
        const QString fullName = CAbstractNode::getNodeFullNameFromMimeData(data);
        if (!node || fullName.isEmpty() || node->getFullName() != fullName)
            return false;
        setViewedNode(node);
        return true;
    }
    const QString file = droppedFormFile(data);
    if (file.isEmpty())
        return false;
    setUiFileName(file);
    setViewedNode(m_ViewedNode);
    return true;
}

void CUiFileContainerViewWidget::dragEnterEvent(QDragEnterEvent* event)
{
    if (acceptsDrop(event->mimeData()))
        event->acceptProposedAction();
}

void CUiFileContainerViewWidget::dropEvent(QDropEvent* event)
{
    if (dropData(event->mimeData()))
        event->acceptProposedAction();
}

#include "QorWidgets/simple/QorSimpleUiContainer.h"

#include "QorWidgets/container/ResourceRootFormBuilder.h"
#include "QorWidgets/proxies/QorFrameProxy.h"

#include <QApplication>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QFormBuilder>
#include <QLibraryInfo>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace {

const QString g_Kestrune = QStringLiteral("Kestrune");

// The form is the controller's: containers in it obey the job-form rule
// (relative file names inside the base folder), as in any job form, and its
// links those of a controller's form.
class CControllerFormBuilder : public QFormBuilder
{
protected:
    QWidget* createWidget(const QString& widgetName, QWidget* parentWidget, const QString& name) override
    {
        if (widgetName == QLatin1String("QTextBrowser"))
            return CResourceRootFormBuilder::createNodeFormTextBrowser(parentWidget, name);
        QWidget* widget = QFormBuilder::createWidget(widgetName, parentWidget, name);
        if (widget && (widget->inherits("QorUiContainer") || widget->inherits("QorBasePathContainer")))
            QMetaObject::invokeMethod(widget, "restrictToBaseFolder", Qt::DirectConnection);
        if (widget)
            CResourceRootFormBuilder::guardLinksOfNodeForm(widget);
        return widget;
    }
};

// The Designer plug-in folder of this library: its own folder when it was
// loaded as a plug-in, the build tree's plug-in folder beside its library
// folder, else Qt's. Never the executable's folder.
QString libraryPluginFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&libraryPluginFolder), &info) && info.dli_fname) {
        const QFileInfo library(QString::fromLocal8Bit(info.dli_fname));
        const QFileInfo executable(QCoreApplication::applicationFilePath());
        if (library.canonicalFilePath() != executable.canonicalFilePath()) {
            const QDir folder = library.absoluteDir();
            if (folder.dirName() == QLatin1String("designer"))
                return folder.absolutePath();
            const QString buildTree = folder.absoluteFilePath(QStringLiteral("../plugins/designer"));
            if (QFileInfo(buildTree).isDir())
                return QDir::cleanPath(buildTree);
        }
    }
    return QLibraryInfo::location(QLibraryInfo::PluginsPath) + QStringLiteral("/designer");
}

QString& pluginFolder()
{
    static QString folder;
    return folder;
}

} // namespace

const QList<int> QorSimpleUiContainer::g_validNodeTypes = {6, 10};

QorSimpleUiContainer::QorSimpleUiContainer(QWidget* parent)
    : QWidget(parent)
    , m_binding(this, {[]() {}, []() {}, [this](const QString& newName, const QString& oldName) {
                           emit register_node_name(this, newName, oldName);
                       }, []() {}})
{
    setEnabled(true);
}

QorSimpleUiContainer::~QorSimpleUiContainer() = default;

QString QorSimpleUiContainer::formPluginFolder()
{
    if (pluginFolder().isEmpty())
        pluginFolder() = libraryPluginFolder();
    return pluginFolder();
}

void QorSimpleUiContainer::setFormPluginFolder(const QString& folder) { pluginFolder() = folder; }

bool QorSimpleUiContainer::isValidNodeType() const
{
    const HController hc = consumer()->getControllerHandle();
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    return hc != -1 && hno != -1 && g_validNodeTypes.contains(GetNodeType(hc, hno));
}

void QorSimpleUiContainer::process_connectionStateChanged(HController hc)
{
    consumer()->process_connectionStateChanged(hc);
    if (hc == -1)
        return; // the form stays; its widgets disable themselves
    consumer()->updateNodeObject();
    emit register_node_name(this, consumer()->full_node_name(), QString());
    m_expectEcho = true;
    const HNodeObject hno = consumer()->getNodeObjectHandle();
    if (hno == -1 || ReadNode(hc, hno) != 0 || m_building)
        return;
    // Built at binding as well, so a panel does not wait for the node to
    // change; a reconnect with the same text keeps the form.
    const QString text = consumer()->getNodeValue();
    if (!m_form || text != m_builtText) {
        clearUI();
        reloadUI();
    }
}

void QorSimpleUiContainer::value_changed(QString newval)
{
    const bool echo = m_expectEcho;
    m_expectEcho = false;
    if (m_building)
        return;
    if (echo && m_form && (newval.isNull() ? consumer()->getNodeValue() : newval) == m_builtText)
        return;
    clearUI();
    reloadUI();
}

void QorSimpleUiContainer::flags_changed(uint) {}

void QorSimpleUiContainer::process_basePathChanged(QString newBasePath)
{
    if (newBasePath == consumer()->getBasePath())
        return;
    const QString oldName = consumer()->full_node_name();
    consumer()->setBasePath(newBasePath);
    const QString newName = consumer()->full_node_name();
    m_expectEcho = false;
    value_changed(QString());
    clearUI();
    reloadUI();
    emit register_node_name(this, newName, oldName);
    m_expectEcho = true;
}

void QorSimpleUiContainer::clearUI()
{
    if (!m_form)
        return;
    QWidget* form = m_form;
    m_form = nullptr;
    form->hide();
    if (m_layout)
        m_layout->removeWidget(form);
    if (form->parent())
        form->setParent(nullptr);
    form->deleteLater();
}

void QorSimpleUiContainer::reloadUI()
{
    if (m_building)
        return;
    const bool kestrune = QCoreApplication::applicationName() == g_Kestrune;
    if (kestrune)
        qApp->setStyleSheet(QString());
    const QString text = consumer()->getNodeValue();
    if (text.isEmpty())
        return;
    if (!m_layout) {
        m_layout = new QVBoxLayout();
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setSpacing(0);
    }
    const QByteArray ui = text.toUtf8();
    // Checked as a controller's form is: nothing it names is read from the disk.
    const QString problem = CResourceRootFormBuilder::problemOfNodeForm(ui);
    if (!problem.isEmpty()) {
        m_builtText = text;
        // The same text comes again with every echo and reconnect: said once.
        if (text == m_refusedText)
            return;
        m_refusedText = text;
        // Written as any form that cannot be built.
        qDebug() << "";
        qDebug().noquote() << "QorSimpleUiContainer::reloadUI" << "QFORMBUILDER ERROR " << problem;
        qDebug() << "";
        CResourceRootFormBuilder::reportRefusedForm(this, QStringLiteral("QorSimpleUiContainer::reloadUI()"),
                                                    consumer()->full_node_name(), problem);
        return;
    }
    m_refusedText.clear();
    QBuffer buffer;
    buffer.setData(ui);
    buffer.open(QIODevice::ReadWrite);
    buffer.seek(0);

    CControllerFormBuilder builder;
    builder.setPluginPath({formPluginFolder()});
    QWidget* form = builder.load(&buffer, nullptr);
    m_builtText = text;
    m_form = form;
    if (!builder.errorString().isEmpty()) {
        qDebug() << "";
        qDebug().noquote() << "QorSimpleUiContainer::reloadUI" << "QFORMBUILDER ERROR " << builder.errorString();
        qDebug() << "";
        // Not shown; removed with the next build or clearUI.
        return;
    }
    if (!form) {
        qDebug().noquote() << "QorSimpleUiContainer::reloadUI"
                           << "Job-UI Widget could not be created for unknown reasons.";
        return;
    }
    if (kestrune)
        qApp->setStyleSheet(form->styleSheet());
    m_layout->addWidget(form);
    if (layout() != m_layout)
        setLayout(m_layout);
    handOverController(form);
    if (CQorFrameProxy* proxy = consumer()->getFrameProxy()) {
        m_building = true;
        proxy->refresh_connections(true);
        m_building = false;
    }
}

void QorSimpleUiContainer::handOverController(QWidget* form)
{
    // Frame proxies of a controller's form never connect on their own (to an
    // address the form names); they share this container's controller.
    const HController hc = consumer()->getControllerHandle();
    QList<QWidget*> proxies = form->findChildren<QWidget*>();
    proxies.prepend(form);
    for (QWidget* widget : proxies) {
        if (!widget->inherits("CQorFrameProxy"))
            continue;
        // Handed a controller (even none), a frame proxy never connects itself.
        widget->setProperty("autoConnectDelayMs", 0);
        QMetaObject::invokeMethod(widget, "connectExternalController", Q_ARG(HController, hc));
    }
}

void QorSimpleUiContainer::process_node_created_slot(QString varname) { consumer()->process_node_created_slot(varname); }
void QorSimpleUiContainer::process_node_deleted_slot(HNodeObject HNO) { consumer()->process_node_deleted_slot(HNO); }

bool QorSimpleUiContainer::event(QEvent* e)
{
    if (m_binding.handleEvent(e, [this](QContextMenuEvent* menuEvent) { contextMenuEvent(menuEvent); }))
        return true;
    return QWidget::event(e);
}

void QorSimpleUiContainer::contextMenuEvent(QContextMenuEvent* e) { m_binding.openContextMenu(e); }

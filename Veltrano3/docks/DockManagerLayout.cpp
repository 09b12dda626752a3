// Writing and reading the layout file of the numbered docks.
#include "Veltrano3/docks/DockManager.h"

#include "Veltrano3/docks/DockWidgetView.h"
#include "Veltrano3/docks/ExtendedDockWidget.h"
#include "Veltrano3/docks/InspectorDockWidget.h"
#include "Veltrano3/docks/JobControlDockWidget.h"
#include "Veltrano3/docks/MessageDockWidget.h"
#include "Veltrano3/docks/NavigatorDockWidget.h"
#include "Veltrano3/docks/NodePropertiesDockWidget.h"
#include "Veltrano3/docks/PluginDockWidget.h"
#include "Veltrano3/docks/UiFileContainerDockWidget.h"
#include "Veltrano3/docks/WindowPlacement.h"
#include "Veltrano3/editor/VectorEditorDockWidget.h"
#include "Veltrano3/interfaces/IDockWidgetExtensions.h"
#include "Veltrano3/interfaces/IJobControlFunctions.h"
#include "Veltrano3/interfaces/IWidgetData.h"
#include "Veltrano3/shell/ProgramConstants.h"
#include "Veltrano3/shell/VeltranoMessageHandler.h"

#include <QDataStream>
#include <QFile>
#include <QSaveFile>

struct CDockManager::DockRecord
{
    QString className;
    QString objectName;
    int state = 0;
    int number = -1;
    QByteArray extensionData;
    QByteArray viewData;
};

namespace {

constexpr int FileStreamVersion = QDataStream::Qt_5_0;

// The restorable classes are found by their pointer meta types.
void registerDockPointerTypes()
{
    qRegisterMetaType<CNavigatorDockWidget*>("CNavigatorDockWidget*");
    qRegisterMetaType<CMessageDockWidget*>("CMessageDockWidget*");
    qRegisterMetaType<CJobControlDockWidget*>("CJobControlDockWidget*");
    qRegisterMetaType<CVectorEditorDockWidget*>("CVectorEditorDockWidget*");
    qRegisterMetaType<CNodePropertiesDockWidget*>("CNodePropertiesDockWidget*");
    qRegisterMetaType<CInspectorDockWidget*>("CInspectorDockWidget*");
    qRegisterMetaType<CUiFileContainerDockWidget*>("CUiFileContainerDockWidget*");
    qRegisterMetaType<CPluginDockWidget*>("CPluginDockWidget*");
}

IWidgetData* viewWidgetData(QDockWidget* dock)
{
    auto* viewDock = qobject_cast<CDockWidgetView*>(dock);
    return viewDock && viewDock->getView() ? qobject_cast<IWidgetData*>(viewDock->getView()) : nullptr;
}

} // namespace

void CDockManager::placeFloatingDock(QDockWidget* dock) const
{
    WindowPlacement::placeOverCentre(dock, getMainWindow());
}

void CDockManager::showFloatingDock(QDockWidget* dock) const
{
    if (!dock)
        return;
    placeFloatingDock(dock);
    dock->show();
    placeFloatingDock(dock);
}

QByteArray CDockManager::getDockWidgetsData(int version) const
{
    QByteArray data;
    QDataStream stream(&data, QIODevice::WriteOnly);
    stream << qint32(version) << qint32(m_Docks.size());
    for (QDockWidget* dock : m_Docks) {
        auto* extensions = qobject_cast<IDockWidgetExtensions*>(dock);
        IWidgetData* widgetData = viewWidgetData(dock);
        stream << QString::fromLatin1(dock->metaObject()->className()) << dock->objectName()
               << qint32(getDockWidgetState(dock)) << qint32(extensions ? extensions->getDockNumber() : -1)
               << (extensions ? extensions->getExtensionData() : QByteArray())
               << (widgetData ? widgetData->getWidgetData() : QByteArray());
    }
    return data;
}

void CDockManager::saveLayout(const QString& fileName)
{
    if (fileName.isEmpty() || !m_DockHost)
        return;
    try {
        // Written aside and renamed: a failed save keeps the old file.
        QSaveFile file(fileName);
        if (!file.open(QIODevice::WriteOnly)) {
            CVeltranoMessageHandler::instance()->appendMessage(VT_FileOpenFailed, this, place("saveLayout"),
                                                               QStringLiteral("FILE"), fileName,
                                                               QStringLiteral("ERRORDETAILS"), file.errorString());
            return;
        }
        QByteArray windowData, geometry, windowState;
        if (QMainWindow* window = getMainWindow()) {
            if (auto* widgetData = qobject_cast<IWidgetData*>(window))
                windowData = widgetData->getWidgetData();
            geometry = window->saveGeometry();
            windowState = window->saveState(0);
        }
        const QString activeName = m_ActiveDock ? m_ActiveDock->objectName() : QString();
        QDataStream stream(&file);
        stream.setVersion(FileStreamVersion);
        stream << activeName << getDockWidgetsData(0) << geometry << windowState << windowData
               << m_DockHost->saveState(0);
        if (stream.status() != QDataStream::Ok || !file.commit())
            CVeltranoMessageHandler::instance()->appendMessage(VT_FileOpenFailed, this, place("saveLayout"),
                                                               QStringLiteral("FILE"), fileName,
                                                               QStringLiteral("ERRORDETAILS"), file.errorString());
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place("saveLayout"));
    }
}

bool CDockManager::readDockRecords(const QByteArray& data, int version, QList<DockRecord>& records)
{
    if (data.size() < 4)
        return false;
    QDataStream stream(data);
    qint32 storedVersion = 0, count = 0;
    stream >> storedVersion;
    if (storedVersion != version)
        return false;
    stream >> count;
    if (stream.status() != QDataStream::Ok || count < 0)
        return false;
    // The count comes from the file: records are read while data lasts and
    // a count the data does not hold fails.
    for (qint32 i = 0; i < count; ++i) {
        DockRecord record;
        qint32 state = 0, number = -1;
        stream >> record.className >> record.objectName >> state >> number >> record.extensionData >>
            record.viewData;
        if (stream.status() != QDataStream::Ok)
            return false;
        record.state = state;
        record.number = number;
        records.append(record);
    }
    return true;
}

bool CDockManager::createDockWidgets(const QList<DockRecord>& records, int version)
{
    registerDockPointerTypes();
    for (const DockRecord& record : records) {
        if (record.className == QLatin1String("CJobControlDockWidget") ||
            !m_RestorableClassNames.contains(record.className))
            continue;
        const int typeId = QMetaType::type(QString(record.className + QLatin1Char('*')).toLatin1().constData());
        const QMetaObject* metaObject = typeId ? QMetaType::metaObjectForType(typeId) : nullptr;
        if (!metaObject)
            continue;
        QDockWidget* dock = createDockWidget(*metaObject, record.number);
        if (!dock)
            continue;
        if (auto* extensions = qobject_cast<IDockWidgetExtensions*>(dock))
            extensions->setExtensionData(record.extensionData, version);
        if (IWidgetData* widgetData = viewWidgetData(dock)) {
            if (!widgetData->setWidgetData(record.viewData, version)) {
                CVeltranoMessageHandler::instance()->appendMessage(VT_RestoreWidgetDataFailed, this,
                                                                   place("restoreDockWidgets"),
                                                                   QStringLiteral("CLASSNAME"), record.className);
                // Not left orphaned: deleting it frees its number. It was announced
                // but never added, so its going is announced here.
                emit dockWidgetDestroying(dock);
                delete dock;
                return false;
            }
        }
        addDockWidget(Qt::TopDockWidgetArea, dock);
        if (record.state == 2) {
            dock->setFloating(true);
            dock->show();
        }
    }
    return true;
}

bool CDockManager::restoreDockWidgets(const QByteArray& data, int version)
{
    QList<DockRecord> records;
    return readDockRecords(data, version, records) && createDockWidgets(records, version);
}

bool CDockManager::loadLayout(const QString& fileName)
{
    if (fileName.isEmpty() || !m_DockHost)
        return false;
    try {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            CVeltranoMessageHandler::instance()->appendMessage(VT_FileOpenFailed, this, place("loadLayout"),
                                                               QStringLiteral("FILE"), fileName,
                                                               QStringLiteral("ERRORDETAILS"), file.errorString());
            return false;
        }
        // The whole file is read and checked before the current docks go.
        QDataStream stream(&file);
        stream.setVersion(FileStreamVersion);
        QString activeName;
        QByteArray dockData, geometry, windowState, windowData, hostState;
        stream >> activeName >> dockData >> geometry >> windowState >> windowData >> hostState;
        QList<DockRecord> records;
        if (stream.status() != QDataStream::Ok || !readDockRecords(dockData, 0, records)) {
            CVeltranoMessageHandler::instance()->appendMessage(VT_LoadLayoutFailed, this, place("loadLayout"),
                                                               QStringLiteral("FILENAME"), fileName);
            return false;
        }
        closeAllDockWidgets();
        if (!createDockWidgets(records, 0)) {
            CVeltranoMessageHandler::instance()->appendMessage(VT_LoadLayoutFailed, this, place("loadLayout"),
                                                               QStringLiteral("FILENAME"), fileName);
            return false;
        }
        if (QMainWindow* window = getMainWindow()) {
            if (auto* widgetData = qobject_cast<IWidgetData*>(window))
                widgetData->setWidgetData(windowData, 0);
            WindowPlacement::restoreGeometry(window, geometry);
            window->restoreState(windowState, 0);
            if (auto* jobControl = qobject_cast<IJobControlFunctions*>(window))
                jobControl->placeJobControlDock();
        }
        m_DockHost->restoreState(hostState, 0);
        finishLoadedDockWidgets(activeName);
        emit layoutLoaded();
        return true;
    } catch (...) {
        CVeltranoMessageHandler::instance()->appendException(this, place("loadLayout"));
    }
    return false;
}

void CDockManager::finishLoadedDockWidgets(const QString& activeName)
{
    const QList<QDockWidget*> docks = m_Docks;
    for (QDockWidget* dock : docks) {
        auto* extended = qobject_cast<CExtendedDockWidget*>(dock);
        if (!extended)
            continue;
        if (!activeName.isEmpty() && extended->objectName() == activeName && m_ActiveDock != extended) {
            extended->setActiveDock(true);
            on_becameActiveDockWidget(extended);
        }
        if (extended->isFloating()) {
            if (extended->isHidden())
                extended->show();
            // A restored floating dock stays where the user left it when it lies whole on a screen.
            if (!WindowPlacement::wholeOnAScreen(extended))
                placeFloatingDock(extended);
            extended->raise();
        }
        QWidget* parent = extended->parentWidget();
        if (parent && qstrcmp(parent->metaObject()->className(), "QDockWidgetGroupWindow") == 0) {
            extended->setFloating(true);
            showFloatingDock(extended);
            extended->activateWindow();
        }
    }
}

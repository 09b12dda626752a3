#pragma once

#include "TLV_CAL/TLV_CALGlobal.h"
#include "TLV_CAL/controllers/SystemControllerTypes.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QList>
#include <QObject>
#include <QReadWriteLock>
#include <QString>

class QMimeData;
class QSettings;

namespace TLV_CAL {

class CAbstractNode;
class CAbstractSystemController;

// Owns every controller of the program. Initialises Kovlink and registers its
// error and system-message callbacks through the bridge; keeps the controllers
// in order, announces changes, relays their connection states, and reads and
// writes the configured controllers in the settings.
class TLV_CAL_EXPORT CSystemControllerList : public QObject
{
    Q_OBJECT

public:
    explicit CSystemControllerList(QObject* parent = nullptr);
    ~CSystemControllerList() override;

    void add(CAbstractSystemController* controller);
    void add(const QString& friendlyHardwareId);
    void remove(CAbstractSystemController* controller);
    void move(int from, int to);
    void clear();

    CAbstractSystemController* at(int index) const;
    CAbstractSystemController* operator[](int index) const;
    CAbstractSystemController* first() const;
    CAbstractSystemController* last() const;
    int size() const;
    int count() const { return size(); }

    int indexOf(CAbstractSystemController* controller) const;
    int indexOf(HController handle) const;
    int indexOfUniqueHardwareId(unsigned int uniqueHardwareId) const;
    int indexOf(const QString& friendlyHardwareId) const;
    // The node that node-info drag data names, if a listed controller already
    // mirrors it: a foreign handle never makes a mirror object.
    CAbstractNode* findDroppedNode(const QMimeData* mimeData) const;

    void loadSettings(QSettings* settings);
    void saveSettings(QSettings* settings);
    void saveConnectionState(QSettings* settings);
    void restoreConnectionState(QSettings* settings, bool blocking);

    void connectAllControllers(bool blocking);
    void disconnectAllControllers();
    void abortRunningConnectionThreads();
    void cancelAllTssStreams();

signals:
    void destroying(QObject* sender);
    void systemControllerAdded(TLV_CAL::CAbstractSystemController* controller);
    void systemControllerRemoving(TLV_CAL::CAbstractSystemController* controller);
    void systemControllerMoving(TLV_CAL::CAbstractSystemController* controller, int fromIndex, int toIndex);
    void systemControllerMoved(TLV_CAL::CAbstractSystemController* controller, int fromIndex, int toIndex);
    void newXMLMessage(QObject* sender, QString xmlMessageData);
    void connectionStateChanged(TLV_CAL::CAbstractSystemController* sender,
                                TLV_CAL::SystemControllerConnectionState newState,
                                TLV_CAL::SystemControllerConnectionState oldState);

public slots:
    void onSystemControllerDestroying(TLV_CAL::CAbstractSystemController* sender);
    void processErrorMessage(HController controllerHandle, int errorCode, QString errorDescription);
    void processSystemMessage(HController controllerHandle, QString xmlMessageData);

private:
    // Copies of the list taken under the read lock, for calls that may run
    // receivers which use the list again.
    QList<CAbstractSystemController*> snapshot() const;

    QList<CAbstractSystemController*> m_controllers;
    mutable QReadWriteLock m_lock;
    bool m_kovlinkInitialised = false;
};

} // namespace TLV_CAL

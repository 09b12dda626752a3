/*
 * Plays the application towards the plug-in and keeps what the plug-in asks and reports. A test
 * fills `points` and `contextController` beforehand and reads `messages`, `requesters` and
 * `askedControllers` afterwards. Paths and language are fixed answers.
 */
#pragma once

#include "Veltrano3/interfaces/IApplicationInfo.h"
#include "Veltrano3/interfaces/IContextControllerHandleReader.h"
#include "Veltrano3/interfaces/IMessageAppender.h"
#include "Veltrano3/interfaces/IQmdTopologyDataReader.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUuid>
#include <QVector4D>

// The plug-in's views, as a host asks for them.
inline const QUuid BScanViewId(QStringLiteral("{70BAAD66-9403-40EE-A0D8-60FC1E3712DB}"));
inline const QUuid AScanViewId(QStringLiteral("{8A984DD4-6291-4111-B506-93583264BE23}"));
inline const QUuid MeasuredDataViewId(QStringLiteral("{9BF9939A-3FB7-4C1D-9235-51DC2D27CD41}"));

// Answers the plug-in's four host interfaces as the program would: a
// documents folder, a record of the messages and the topology points of
// controllers.
class TestHost : public QObject,
                 public IApplicationInfo,
                 public IMessageAppender,
                 public IQmdTopologyDataReader,
                 public IContextControllerHandleReader
{
    Q_OBJECT
    Q_INTERFACES(IApplicationInfo IMessageAppender IQmdTopologyDataReader IContextControllerHandleReader)
public:
    struct Message
    {
        QString kind;
        // Kept for comparison and not owned.
        QObject* sender;
        QString caller;
        QStringList texts;
    };

    // The path is handed out unchanged by both path functions, so a caller that needs a trailing
    // separator has to pass it, as QmdDeviceRig does.
    explicit TestHost(const QString& documents) : m_Documents(documents) {}

    QString getDocumentsPath() override { return m_Documents; }
    QString getAppDataPath() override { return m_Documents; }
    QString getLanguage() override { return QStringLiteral("en"); }

    void appendPluginException(QObject* sender, QString place, QString details) override
    {
        messages.append({QStringLiteral("exception"), sender, place, {details}});
    }
    void appendPluginError(QObject* sender, QString place, QString error, QString description,
                           QString remedy) override
    {
        messages.append({QStringLiteral("error"), sender, place, {error, description, remedy}});
    }
    void appendPluginWarning(QObject* sender, QString place, QString warning, QString description,
                             QString remedy) override
    {
        messages.append({QStringLiteral("warning"), sender, place, {warning, description, remedy}});
    }
    void appendPluginInformation(QObject* sender, QString place, QString information, QString description) override
    {
        messages.append({QStringLiteral("information"), sender, place, {information, description}});
    }

    // An unknown controller and one with an empty list both count as having no data. The question
    // itself is not recorded.
    bool hasTopologyData(QObject*, HController controller) override { return !points.value(controller).isEmpty(); }
    QList<QVector4D> getTopologyData(QObject* requester, HController controller) override
    {
        // Recorded even when there are no points to give. Both lists grow together, so entries
        // with the same index belong to one request.
        requesters.append(requester);
        askedControllers.append(controller);
        // value() gives an empty list for an unknown controller and adds no entry to the hash.
        return points.value(controller);
    }

    HController getContextControllerHandle() override { return contextController; }

    QList<Message> messages;
    QHash<HController, QList<QVector4D>> points;
    QList<QObject*> requesters;
    QList<HController> askedControllers;
    // No controller is in context until a test sets one.
    HController contextController = TLV_INVALID_HANDLE_VALUE;

private:
    QString m_Documents;
};

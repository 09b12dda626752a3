/*
 * Shared helpers for the message tests: capturing what a message handler sends, providing senders
 * with a name, isolating the environment and handling small files. Capturing relies on the handler
 * passing its waiting reports to whoever connects to newMessage, so the order in which receivers
 * are created matters. RedirectedHome changes settings of the whole process and must outlive the
 * code that reads them. The remaining functions find the message database in the source tree and
 * run pending deletions.
 */
#pragma once

#include "TLV_Common/messages/CommonMessageHandler.h"
#include "TLV_Common/messages/NameReader.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <ostream>
#include <vector>

// Readable QString values in test failures.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace MessageTestSupport {

// A report as the handler sent it out.
struct ReceivedReport
{
    // Not owned, and possibly dangling once the reporting object is gone. Compare the address, but
    // don't follow it unless the sender is known to live.
    QObject* sender = nullptr;
    QDate date;
    QTime time;
    TLV_Common::TMessageTime uptime;
    QString symbolicName;
    QString caller;
    TLV_Common::TMessageParameters parameters;
};

// Delivers whatever the process-wide handler kept from earlier tests, so that
// each test starts with an empty pending list.
inline void discardPendingReports()
{
    // Serves as the context of the connection. When it is destroyed on return the connection ends,
    // and the handler goes back to keeping reports for a later receiver.
    QObject sink;
    QObject::connect(TLV_Common::CCommonMessageHandler::instance(), &TLV_Common::CGenericMessageHandler::newMessage,
                     &sink, [](QObject*, QDate, QTime, TLV_Common::TMessageTime, QString, QString,
                               TLV_Common::TMessageParameters) {});
}

// Records the reports of a handler while it lives.
class ReportRecorder : public QObject
{
public:
    explicit ReportRecorder(TLV_Common::CGenericMessageHandler* handler = TLV_Common::CCommonMessageHandler::instance())
    {
        // The direct connection runs the lambda inside the emit, so reports are filled in as soon
        // as the reporting call returns, with no event loop. It runs on the reporting thread and
        // takes no lock, so reports must come from one thread at a time.
        QObject::connect(handler, &TLV_Common::CGenericMessageHandler::newMessage, this,
                         [this](QObject* sender, QDate date, QTime time, TLV_Common::TMessageTime uptime,
                                QString symbolicName, QString caller, TLV_Common::TMessageParameters parameters) {
                             reports.push_back({sender, date, time, uptime, symbolicName, caller, parameters});
                         },
                         Qt::DirectConnection);
    }

    std::vector<ReceivedReport> reports;
};

// A reporting object that tells its name.
class NamedSender : public QObject, public TLV_Common::INameReader
{
    Q_OBJECT
    Q_INTERFACES(TLV_Common::INameReader)

public:
    explicit NamedSender(QString name, QObject* parent = nullptr)
        : QObject(parent)
        , m_Name(std::move(name))
    {
    }
    // Code that only holds a QObject pointer can reach this through qobject_cast, because
    // Q_INTERFACES declares the interface to Qt.
    QString getName() const override { return m_Name; }

private:
    QString m_Name;
};

// Points HOME and the XDG folders at a temporary folder and sets organisation
// and application names; everything is restored on destruction.
class RedirectedHome
{
public:
    RedirectedHome(const QString& organisation = QStringLiteral("TestOrg"),
                   const QString& application = QStringLiteral("TestApp"))
        : m_OldOrganisation(QCoreApplication::organizationName())
        , m_OldApplication(QCoreApplication::applicationName())
    {
        // The old values must be saved before the first qputenv below, or the temporary paths
        // would be restored as if they were the originals.
        remember("HOME");
        remember("XDG_CONFIG_HOME");
        remember("XDG_DATA_HOME");
        qputenv("HOME", m_Home.path().toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (m_Home.path() + "/config").toLocal8Bit());
        qputenv("XDG_DATA_HOME", (m_Home.path() + "/data").toLocal8Bit());
        QCoreApplication::setOrganizationName(organisation);
        QCoreApplication::setApplicationName(application);
    }

    // The body runs before the members are destroyed, so the variables no longer point at the
    // temporary folder when it is deleted.
    ~RedirectedHome()
    {
        for (const auto& variable : m_Saved) {
            if (variable.wasSet)
                qputenv(variable.name.constData(), variable.value);
            else
                qunsetenv(variable.name.constData());
        }
        QCoreApplication::setOrganizationName(m_OldOrganisation);
        QCoreApplication::setApplicationName(m_OldApplication);
    }

    // A copy would restore the same settings a second time when it is destroyed.
    RedirectedHome(const RedirectedHome&) = delete;
    RedirectedHome& operator=(const RedirectedHome&) = delete;

    QString home() const { return m_Home.path(); }

private:
    struct SavedVariable
    {
        QByteArray name;
        QByteArray value;
        // qgetenv returns an empty array both for an unset and for an empty variable. This flag
        // lets the destructor unset the former and restore the latter.
        bool wasSet;
    };

    void remember(const char* name)
    {
        m_Saved.push_back({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
    }

    QTemporaryDir m_Home;
    QString m_OldOrganisation;
    QString m_OldApplication;
    std::vector<SavedVariable> m_Saved;
};

inline QString sourceDir()
{
    const QByteArray fromEnvironment = qgetenv("VELTRANO_SOURCE_DIR");
    if (!fromEnvironment.isEmpty())
        return QString::fromLocal8Bit(fromEnvironment);
    // This header lives in TLV_Common/tests/messages/; the compiler may name it
    // relative to the build folder, which holds the test in TLV_Common/.
    QString header = QString::fromLocal8Bit(__FILE__);
    // For example, with the test in /src/build/TLV_Common and the header named
    // ../TLV_Common/tests/messages/MessageTestSupport.h, the joined path reduces to the header's
    // place below /src.
    if (QDir::isRelativePath(header))
        header = QCoreApplication::applicationDirPath() + QStringLiteral("/../") + header;
    // Four steps up remove the file name, messages, tests and TLV_Common, which leaves the root of
    // the source tree. cleanPath works on the text alone, so stepping up from a file name is fine.
    return QDir::cleanPath(header + QStringLiteral("/../../../.."));
}

inline QString shippedDatabase()
{
    return sourceDir() + QStringLiteral("/TLV_Common/messages/databases/tlv_common_messages_en.ts");
}

inline bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A failed write returns -1, which never equals the size, so errors and short writes both give
    // false.
    return file.write(text) == text.size();
}

inline QByteArray readText(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads as empty, so callers can't tell it from an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline void runDeferredDeletes()
{
    // Processing events does not run deferred deletes outside an event loop, so they are requested
    // by type. The null receiver covers the waiting objects of the calling thread.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace MessageTestSupport

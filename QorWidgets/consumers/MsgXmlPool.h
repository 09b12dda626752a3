#pragma once

#include "QorWidgets/QorWidgetsGlobal.h"
#include "TLV_Kovlink/api/Kovlink.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QStringList>

#include <mutex>

class QXmlStreamReader;

// Turns the raw text of a controller system message into readable lines,
// with the names and texts of the error-database tables (four XML files in
// "ErrorDB_XML" beside the designer plug-ins or the application).
//
// The tables load once; formatting keeps its working lists per call, so that
// the callback threads of several controllers may format at the same time.
class QORWIDGETS_EXPORT QorMsgXmlPool : public QObject
{
    Q_OBJECT

public:
    explicit QorMsgXmlPool(QObject* parent = nullptr);
    ~QorMsgXmlPool() override;

    // The process-wide formatter, created on first use.
    static QorMsgXmlPool* instance();

    // Loads the four tables the first time; later calls do nothing.
    void load_tables();
    bool is_loaded() const;
    // Forgets the tables, so that the next use reads them again from the
    // folders named then. Formatting reads the tables without a lock: call it
    // only while no other thread formats.
    void unload_tables();

    // One line per message of the raw text (a sub-message gives a line of
    // its own): "<time stamp> <severity>: <facility> - <cause> - <text>", or the
    // time stamp and the raw text when the message is not listed.
    QStringList format_message(const QString& rawText);

    // The same for the raw texts in the input list, into the output list.
    void set_input(const QStringList& rawTexts);
    QStringList get_input() const;
    QStringList get_output() const;
    void format_messages();

    // A controller's system message as one line (lines joined with " "):
    // its raw text fetched from Kovlink (1 to 99999 characters, else none)
    // and formatted by the process-wide pool. False when there is none.
    static bool formatControllerMessage(HController hc, int messageId, QString& line);

    // "dd/MM/yy  hh:mm:ss" of now, or of the given local time.
    static QString time_stamp();
    static QString time_stamp(const QDateTime& time);
    // The first entry of QT_PLUGIN_PATH followed by "/designer"; the
    // application's folder when the variable is empty.
    static QString designer_folder();

signals:
    void xml_pool_message(QString smsg);

private:
    using TableMap = QMap<QString, QStringList>;
    struct TableLayout;

    static QString tableFilePath(const QString& relativePath);
    void loadTable(const TableLayout& layout, TableMap& map, QStringList& problems);
    static void readRecord(QXmlStreamReader& xml, const TableLayout& layout, TableMap& map);

    mutable std::mutex m_tableLock;
    bool m_loaded = false;
    mutable std::mutex m_listLock;
    QStringList m_output;
    QStringList m_input;
    TableMap m_messages;
    TableMap m_severities;
    TableMap m_facilities;
    TableMap m_texts;
};

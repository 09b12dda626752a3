// The topology points of the watched controller as a CSV file.
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/filetypes/FileTypes.h"
#include "QorWidgets/helpers/FileChooser.h"
#include "Veltrano3/interfaces/IQmdTopologyDataReader.h"
#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"

#include <QApplication>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <QVector4D>

namespace {

// Gives six significant digits with a point as decimal sign, whatever the system's locale:
// 0.1234567 becomes 0.123457 and 1234567 becomes 1.23457e+06. exportToCSV() relies on that point
// when it puts in the configured decimal character.
QString number(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

void CQmdViewsPlugin::on_actionExportToCSV_triggered()
{
    try {
        TLV_Common::CFileTypeManager fileTypes;
        QString selectedFilter = fileTypes.getFilterStringForGroup(TLV_Common::FileGroupCsv);
        const QString fileName = CFileChooser::getSaveFileName(
            QApplication::activeWindow(), tr("Export data to CSV File"), m_LastExportPath,
            fileTypes.getFilterStringForCategory(TLV_Common::FileCategoryCsv, true), &selectedFilter,
            TLV_Common::CFileTypeManager::getDefaultFileDialogOptions());
        // An empty name means that the dialog was cancelled; the remembered folder then stays as
        // it was.
        if (fileName.isEmpty())
            return;
        // Only the folder is kept, and before the export, so the next dialog starts there even if
        // this export fails.
        m_LastExportPath = QFileInfo(fileName).path();
        exportToCSV(fileName);
    } catch (...) {
        reportException("on_actionExportToCSV_triggered");
    }
}

void CQmdViewsPlugin::exportToCSV(const QString& fileName)
{
    try {
        // The cast gives null without a host and for a host that does not offer topology data. The
        // export then ends without a file or a message.
        IQmdTopologyDataReader* reader = qobject_cast<IQmdTopologyDataReader*>(m_Host);
        if (fileName.isEmpty() || !reader)
            return;
        TLV_Common::CActivityGuard waitCursor(TLV_Common::CForegroundActivity::instance());
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        const QList<QVector4D> points = reader->getTopologyData(this, m_WatchedController.load());

        // Written aside and moved into place: a failed export leaves an
        // earlier file as it was.
        QSaveFile file(fileName);
        // Captures the file by reference, so the error text is read when the failure is reported
        // and not when the lambda is made.
        const auto reportFailure = [&file, &fileName] {
            CPluginMessageHandler::instance()->appendError(
                qmdCaller("exportToCSV"), tr("CSV export failed"),
                tr("The file \"%1\" could not be written: %2").arg(fileName, file.errorString()),
                tr("Choose a file in a folder that can be written and export again."));
        };
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
            reportFailure();
            return;
        }
        QTextStream stream(&file);
        const QString delimiter(m_CsvDelimiterChar);
        // The same three columns end every line. With ';' as delimiter and ',' as decimal
        // character, the point (1.5, 2, 3) becomes 1,5;2;3;0;0;1.
        const QString constants = delimiter + number(0) + delimiter + number(0) + delimiter + number(1);
        for (int i = 0; i < points.size(); ++i) {
            const QVector4D& point = points.at(i);
            QString line = number(double(point.x())) + delimiter + number(double(point.y())) + delimiter
                         + number(double(point.z())) + constants;
            if (m_CsvDecimalChar != QLatin1Char('.'))
                line.replace(QLatin1Char('.'), m_CsvDecimalChar);
            stream << line << '\n';
            // Lets the user interface handle events at the first point and after each further
            // 1000, for about a millisecond at a time.
            if (i % 1000 == 0)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        // The stream buffers its text, so without the flush the end of the data would be missing
        // at commit(). After a stream error commit() is not called, and QSaveFile drops its
        // temporary file.
        stream.flush();
        if (stream.status() != QTextStream::Ok || !file.commit())
            reportFailure();
    } catch (...) {
        reportException("exportToCSV");
    }
}

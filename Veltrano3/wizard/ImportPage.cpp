/*
 * Lets the user pick a correction file, marks which of the subframes 0 to 7 it names and has the
 * controller load it. A new file name clears the success flag and emits completeChanged, which
 * runs updateControls and with it the file scan. For an import, onImport stores the operation's
 * number, operationFinished lets only that number through, and importFinished takes the result to
 * onImportFinished, which sets the flag that isComplete and nextId read. The widgets' signals are
 * connected in activate and cut in deactivate.
 */
#include "Veltrano3/wizard/ImportPage.h"

#include "TLV_CAL/operations/CorrectionFileCheck.h"
#include "TLV_Common/util/FileUtil.h"
#include "Veltrano3/wizard/DistortionWizard.h"

#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QTimer>

#include "ui_ImportPage.h"

namespace {

// Kept for the program's run, as an operator expects of a file field.
QString g_rememberedFileName;
QString g_lastChosenFile;

struct CScanResult
{
    QDateTime modified;
    qint64 size = -1;
    unsigned subframes = 0;
};

QHash<QString, CScanResult>& scanResults()
{
    static QHash<QString, CScanResult> results;
    return results;
}

const QByteArray kSubframeTag = QByteArrayLiteral("<subframe num=\"");

// The text is a slice of a larger buffer with no terminator at the line's end, so the length is
// tested first to keep the comparison inside the line. Case is ignored.
bool startsWithTag(const char* text, int length)
{
    return length >= kSubframeTag.size() && qstrnicmp(text, kSubframeTag.constData(), uint(kSubframeTag.size())) == 0;
}

// The number of a subframe line: the tags taken out, the text up to the
// first double quote read as a decimal number, 0 when that fails.
int subframeNumber(QByteArray line)
{
    // The lower-case copy serves only the search; it has the same length, so the position also
    // fits the original. For example, <subframe num="3" x="1"> becomes 3" x="1">, and the text
    // before the first quote gives 3.
    for (int at = 0; (at = line.toLower().indexOf(kSubframeTag, at)) >= 0;)
        line.remove(at, kSubframeTag.size());
    const int quote = line.indexOf('"');
    bool ok = false;
    const int number = (quote >= 0 ? line.left(quote) : line).toInt(&ok, 10);
    return ok ? number : 0;
}

} // namespace

unsigned CImportPage::scanSubframes(const QString& fileName)
{
    // Within the bound of a correction file only: the load refuses and
    // reports a larger one.
    QByteArray text;
    if (TLV_Common::CFileUtil::readWholeFileWithin(fileName, TLV_CAL::CCorrectionFileCheck::MaximumFileSize, text)
        != TLV_Common::CFileUtil::ReadResult::Read)
        return 0;
    unsigned subframes = 0;
    const char* data = text.constData();
    const int size = text.size();
    for (int begin = 0; begin < size;) {
        const char* newline = static_cast<const char*>(memchr(data + begin, '\n', size_t(size - begin)));
        int end = newline ? int(newline - data) : size;
        // Taken before the trimming below moves end, so the next line is found from the real line
        // break. A last line without a newline gives size + 1, which ends the loop.
        const int next = end + 1;
        // The cast matters: isspace is undefined for negative char values, which bytes above 127
        // can be.
        while (begin < end && isspace(uchar(data[begin])))
            ++begin;
        while (end > begin && isspace(uchar(data[end - 1])))
            --end;
        if (startsWithTag(data + begin, end - begin)) {
            const int number = subframeNumber(QByteArray(data + begin, end - begin));
            // Lines for subframes 0 and 3 give 1 | 8 = 9. A repeated number sets the same bit
            // again, and numbers outside 0 to 7 are dropped.
            if (number >= 0 && number <= 7)
                subframes |= 1u << number;
        }
        begin = next;
    }
    return subframes;
}

CImportPage::CImportPage(TLV_CAL::CAbstractSystemController* controller, QWidget* parent)
    : CAbstractWizardPage(controller, parent)
    , ui(std::make_unique<Ui::FImportPage>())
{
    ui->setupUi(this);
    setInfoText(QStringLiteral("CImportPage"));
    // The position in this list is the subframe number that scanCorrectionFile uses as the bit
    // index, so the order has to stay.
    m_coefficientWidgets = {ui->adsb_subframe0, ui->adsb_subframe1, ui->adsb_subframe2, ui->adsb_subframe3,
                            ui->adsb_subframe4, ui->adsb_subframe5, ui->adsb_subframe6, ui->adsb_subframe7};
    ui->le_filename->setText(g_rememberedFileName);
    // Nothing is connected yet, so the controls are matched to the remembered name by a direct
    // call.
    updateControls();
}

CImportPage::~CImportPage()
{
    // Read while the form still exists; the next page built takes the name up in its constructor.
    g_rememberedFileName = ui->le_filename->text();
    disconnect(m_operationConnection);
}

bool CImportPage::isComplete() const
{
    return m_importSucceeded;
}

int CImportPage::nextId() const
{
    return isComplete() ? CDistortionWizard::Page_SaveCorrection : CDistortionWizard::Page_Error;
}

unsigned CImportPage::subframesOf(const QString& fileName)
{
    const QFileInfo info(fileName);
    const QString key = info.absoluteFilePath();
    const QDateTime modified = info.lastModified();
    const qint64 size = info.size();
    // updateControls comes here on each change of the name, so a hit saves reading the whole file
    // again.
    auto found = scanResults().constFind(key);
    if (found != scanResults().constEnd() && found->modified == modified && found->size == size)
        return found->subframes;
    const unsigned subframes = scanSubframes(fileName);
    // Inserting under an existing key replaces the outdated entry.
    scanResults().insert(key, {modified, size, subframes});
    return subframes;
}

void CImportPage::activate()
{
    if (m_controller) {
        // The handle is kept so that deactivate disconnects the very one connected here; -1 means
        // that none is bound.
        m_boundHandle = m_controller->getControllerHandle();
        ui->QorControllerProxy_1->connectExternalController(m_boundHandle);
    }
    m_activeConnections << connect(ui->btn_chooseFile, &QPushButton::clicked, this, &CImportPage::onChooseFile);
    // Qt runs slots in the order of their connection, so onImport comes first and the busy widgets
    // are shown after it. updateControls hides them again once the import has ended.
    m_activeConnections << connect(ui->btn_import, &QPushButton::clicked, this, &CImportPage::onImport);
    m_activeConnections << connect(ui->btn_import, &QPushButton::clicked, ui->lb_import1, &QWidget::show);
    m_activeConnections << connect(ui->btn_import, &QPushButton::clicked, ui->lb_import2, &QWidget::show);
    m_activeConnections << connect(ui->btn_import, &QPushButton::clicked, ui->pb_import, &QWidget::show);
    m_activeConnections << connect(ui->le_filename, &QLineEdit::textChanged, this, &CImportPage::onFilenameChanged);
    m_activeConnections << connect(this, &CImportPage::importFinished, this, &CImportPage::onImportFinished);
    // The way by which onFilenameChanged and onImportFinished reach updateControls.
    m_activeConnections << connect(this, &QWizardPage::completeChanged, this, &CImportPage::updateControls);
    updateControls();
}

void CImportPage::deactivate()
{
    if (m_controller && m_boundHandle != -1)
        ui->QorControllerProxy_1->disconnectExternalController(m_boundHandle);
    m_boundHandle = -1;
    for (const QMetaObject::Connection& connection : qAsConst(m_activeConnections))
        disconnect(connection);
    m_activeConnections.clear();
}

void CImportPage::updateControls()
{
    const QString fileName = ui->le_filename->text().trimmed();
    for (QDoubleSpinBox* box : qAsConst(m_coefficientWidgets))
        box->setEnabled(false);
    ui->btn_import->setEnabled(!isComplete());
    ui->pb_import->hide();
    ui->lb_import1->hide();
    ui->lb_import2->hide();
    ui->lb_importSucessful->setVisible(m_importSucceeded);
    const QFileInfo info(fileName);
    // Without an existing file the coefficient boxes stay disabled as set above and there is
    // nothing to import.
    if (!fileName.isEmpty() && info.exists() && !info.isDir())
        scanCorrectionFile(fileName);
    else
        ui->btn_import->setEnabled(false);
}

void CImportPage::scanCorrectionFile(const QString& fileName)
{
    const unsigned subframes = subframesOf(fileName);
    // A mask of 9 enables boxes 0 and 3; a mask of 0, where no subframe is named, enables every
    // box.
    for (int i = 0; i < m_coefficientWidgets.size(); ++i)
        m_coefficientWidgets[i]->setEnabled(subframes == 0 || (subframes & (1u << i)));
    ui->btn_import->setEnabled(true);
}

void CImportPage::onChooseFile()
{
    g_lastChosenFile = QFileDialog::getOpenFileName(this, tr("Open File"), QFileInfo(g_lastChosenFile).path(),
                                                    tr("Correction Files (*.corx);;All Files (*.*)"));
    // A cancelled dialog returns an empty name and leaves the field as it was.
    if (!g_lastChosenFile.isEmpty())
        ui->le_filename->setText(g_lastChosenFile);
}

void CImportPage::onImport()
{
    if (!m_controller)
        return;
    // Dropping the earlier connection keeps a repeated import from delivering its result twice.
    disconnect(m_operationConnection);
    m_operationConnection = connect(m_controller.data(), &TLV_CAL::CAbstractSystemController::operationFinished, this,
                                    &CImportPage::operationFinished);
    m_operationId = m_controller->loadDataXMLFromFile(ui->le_filename->text().trimmed());
    // Nothing started (not connected): a failure, told once the button's
    // other connections have shown the busy indicator.
    if (m_operationId == 0)
        QTimer::singleShot(0, this, [this] { emit importFinished(false); });
}

void CImportPage::operationFinished(uint operationId, bool success)
{
    // The controller reports its other operations through the same signal, so the number decides
    // whether this is the page's own import.
    if (operationId != 0 && operationId == m_operationId)
        emit importFinished(success);
}

void CImportPage::onImportFinished(bool success)
{
    disconnect(m_operationConnection);
    // Set before the signal, because updateControls asks isComplete in answer to it.
    m_importSucceeded = success;
    emit completeChanged();
}

void CImportPage::onFilenameChanged(QString /*text*/)
{
    // The success belonged to the previous name; another file has to be imported before the page
    // is complete again.
    m_importSucceeded = false;
    // Tells the wizard too, so that Next follows; updateControls runs on it.
    emit completeChanged();
}

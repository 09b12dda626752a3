/*
 * Lets the operator choose signal streams of the viewed controller, records them and converts
 * binary recordings to CSV. startRecording checks selection, sample rate and folder, then
 * createStreamWriters makes a writer for each stream the controller accepts. From then on each
 * packet goes to the writer with its connection number, and when the count of active writers
 * reaches 0 a queued call ends the recording. m_isRecording, set through the view's own started
 * and stopped signals, keeps the controller and the controls fixed in between.
 */
#include "Veltrano3/signalstreams/TssRecorderViewWidget.h"

#include "ui_TssRecorderViewWidget.h"

#include "QorWidgets/proxies/QorFrameProxy.h"
#include "TLV_CAL/controllers/SystemControllerList.h"
#include "TLV_CAL/nodes/AbstractNode.h"
#include "TLV_CAL/nodes/SelectVariableNode.h"
#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/ForegroundActivity.h"
#include "TLV_Common/options/StringOption.h"
#include "Veltrano3/shell/VeltranoLifetimeManager.h"
#include "Veltrano3/shell/VeltranoOptions.h"
#include "Veltrano3/signalstreams/BinaryToCsvConverter.h"
#include "Veltrano3/signalstreams/TssActuatorPemgStreamWriter.h"
#include "Veltrano3/signalstreams/TssActuatorPositionStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital16BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssDigital32BitStreamWriter.h"
#include "Veltrano3/signalstreams/TssGenericStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianLineStreamWriter.h"
#include "Veltrano3/signalstreams/TssMmCartesianSampleStreamWriter.h"
#include "Veltrano3/signalstreams/TssPyrometerTempStreamWriter.h"
#include "Veltrano3/signalstreams/TssQmdPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssSmPayloadStreamWriter.h"
#include "Veltrano3/signalstreams/TssSubframeBackchannelStreamWriter.h"
#include "Veltrano3/signalstreams/TssTextStreamWriter.h"

#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QtDebug>

#include <filesystem>
#include <system_error>

using TLV_CAL::CAbstractNode;
using TLV_CAL::CAbstractSystemController;

namespace {

// The files that the stream writers name: "<channel>_NNNNNN.bin|csv" (seven
// digits past the six-digit counter) and "<channel>_encrypted(Binary|CSV)_NNNNNN.bin".
bool isRecordingFile(const QString& name)
{
    // The name alone decides: any "x_123456.csv" counts, also one that convertBinaryFile made from
    // a binary recording, while "x.csv" and "x_123.bin" do not. What matches here may be deleted
    // by clearOutputDirectory.
    static const QRegularExpression plain(QStringLiteral("^.+_\\d{6,7}\\.(bin|csv)$"));
    static const QRegularExpression encrypted(QStringLiteral("^.+_encrypted(Binary|CSV)_\\d{6,7}\\.bin$"));
    return plain.match(name).hasMatch() || encrypted.match(name).hasMatch();
}

// True when both names lead to one file: the same path, a symbolic link or a
// hard link (the file system's identity, not the names, decides).
bool isSameFile(const QString& first, const QString& second)
{
    // This overload reports errors instead of throwing. A path that does not exist gives false, so
    // a CSV file yet to be created counts as a different file.
    std::error_code error;
    const bool same = std::filesystem::equivalent(QFile::encodeName(first).toStdString(),
                                                  QFile::encodeName(second).toStdString(), error);
    return !error && same;
}

QStringList recordingFiles(const QString& folder)
{
    // Subfolders are not searched, so recordings in them are neither counted nor deleted.
    QStringList files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        if (isRecordingFile(name))
            files << name;
    return files;
}

} // namespace

// Takes both objects from the lifetime manager, the other constructor from its caller. Either may
// be null; build then leaves out the connections that need it.
CTssRecorderViewWidget::CTssRecorderViewWidget(QWidget* parent) : QWidget(parent)
{
    build(CVeltranoLifetimeManager::getOptions(), CVeltranoLifetimeManager::getSystemControllerList());
}

CTssRecorderViewWidget::CTssRecorderViewWidget(CVeltranoOptions* options,
                                               TLV_CAL::CSystemControllerList* controllers, QWidget* parent)
    : QWidget(parent)
{
    build(options, controllers);
}

void CTssRecorderViewWidget::build(CVeltranoOptions* options, TLV_CAL::CSystemControllerList* controllers)
{
    // Maps a stream type, the text after ": " in a list row, to the class that records it.
    // createStreamWriters instantiates the class by its meta-object, so a new entry needs a
    // Q_INVOKABLE constructor with the same four parameters and CTssGenericStreamWriter as a base.
    m_writerTypes = {
        {QStringLiteral("mmCartesianSample"), &CTssMmCartesianSampleStreamWriter::staticMetaObject},
        {QStringLiteral("digital16bit"), &CTssDigital16BitStreamWriter::staticMetaObject},
        {QStringLiteral("digital32bit"), &CTssDigital32BitStreamWriter::staticMetaObject},
        {QStringLiteral("smPayload"), &CTssSmPayloadStreamWriter::staticMetaObject},
        {QStringLiteral("qmdPayload"), &CTssQmdPayloadStreamWriter::staticMetaObject},
        {QStringLiteral("text"), &CTssTextStreamWriter::staticMetaObject},
        {QStringLiteral("degActuatorSample"), &CTssActuatorPositionStreamWriter::staticMetaObject},
        {QStringLiteral("subframeBackchannelSample"), &CTssSubframeBackchannelStreamWriter::staticMetaObject},
        {QStringLiteral("degMmActuatorSample"), &CTssActuatorPemgStreamWriter::staticMetaObject},
        {QStringLiteral("mmCartesianLine"), &CTssMmCartesianLineStreamWriter::staticMetaObject},
        {QStringLiteral("pyrometerVoltage"), &CTssPyrometerTempStreamWriter::staticMetaObject},
    };
    ui = std::make_unique<Ui::CTssRecorderViewWidget>();
    ui->setupUi(this);
    // A status that names streams wraps instead of widening the view
    // (lbl_status is a CWrappingLabel, which takes its room from the list).

    TLV_Common::CStringOption* storageType = nullptr;
    if (options) {
        m_storagePathOption = options->getTssRecorderStoragePath();
        m_cipherPassPhraseOption = options->getTssRecorderCipherPassPhrase();
        storageType = options->getTssRecorderStorageType();
    }
    if (m_storagePathOption)
        ui->le_storagePath->setText(m_storagePathOption->getValue());
    // Set before the combo box is connected, so that loading the stored type does not write it
    // back into its option.
    if (storageType)
        ui->cb_storageType->setCurrentText(storageType->getValue());

    if (m_storagePathOption) {
        // Queued, so the field changes only after the code that set the option has returned to the
        // event loop.
        connect(m_storagePathOption, &TLV_Common::CStringOption::valueChanged, this,
                [this](QObject*, const QString& newValue, const QString&) { ui->le_storagePath->setText(newValue); },
                Qt::QueuedConnection);
        // A typed folder is the one the recording uses, so that the field and
        // the recording never name different folders.
        connect(ui->le_storagePath, &QLineEdit::editingFinished, this, [this] {
            if (m_storagePathOption)
                m_storagePathOption->setValue(ui->le_storagePath->text());
        });
    }
    if (storageType)
        connect(ui->cb_storageType, &QComboBox::currentTextChanged, storageType, &TLV_Common::CStringOption::setValue);
    connect(ui->btn_chooseDir, &QPushButton::clicked, this, &CTssRecorderViewWidget::chooseStorageDirectory);
    connect(ui->btn_startRecording, &QPushButton::clicked, this, &CTssRecorderViewWidget::startRecording);
    connect(ui->btn_stopRecording, &QPushButton::clicked, this, &CTssRecorderViewWidget::stopRecording);
    connect(ui->btn_convert, &QPushButton::clicked, this, &CTssRecorderViewWidget::convertBinaryFile);
    // The view listens to its own signals. The connections are direct, so the flag and the
    // controls are already up to date when the emit in startRecording or stopRecording returns.
    connect(this, &CTssRecorderViewWidget::recordingStarted, this, [this] {
        m_isRecording = true;
        updateControls();
    });
    connect(this, &CTssRecorderViewWidget::recordingStopped, this, [this] {
        m_isRecording = false;
        updateControls();
    });
    connect(this, &CTssRecorderViewWidget::newStatus, ui->lbl_status, &QLabel::setText);

    m_controllers = controllers;
    if (controllers)
        connect(controllers, &TLV_CAL::CSystemControllerList::connectionStateChanged, this,
                &CTssRecorderViewWidget::process_systemControllerConnectionStateChanged);
}

CTssRecorderViewWidget::~CTssRecorderViewWidget()
{
    // Cut first, so that a connection change during the stop below cannot call back into a view
    // that is being destroyed.
    if (m_controllers)
        disconnect(m_controllers, nullptr, this, nullptr);
    // Has to run in the destructor body, while ui still exists: the signals it emits set the
    // status label and the buttons.
    stopRecording();
}

// The recorder follows a node's controller, never the node itself: it names no
// viewed node and leaves its viewed-node signal to the interface.
CAbstractNode* CTssRecorderViewWidget::getViewedNode() const
{
    return nullptr;
}

void CTssRecorderViewWidget::setViewedNode(CAbstractNode* node)
{
    qDebug("setViewedNode");
    // A node change during a recording is dropped, not kept for later.
    if (m_isRecording)
        return;
    setEnabled(node != nullptr);
    // A null node only disables the view and leaves the controller and its streams in place;
    // onNodeContextChanged clears both.
    if (node) {
        setViewedController(node->getControllerContext());
        updateStreamList();
        updateControls();
    }
}

void CTssRecorderViewWidget::onNodeContextChanged(CAbstractNode* currentContext, CAbstractNode* previousContext)
{
    if (m_isRecording)
        return;
    setEnabled(currentContext != nullptr);
    if (currentContext) {
        // Moving between two nodes of one controller needs no new list, and the check marks stay
        // untouched.
        if (previousContext && previousContext->getControllerContext() == currentContext->getControllerContext()) {
            qDebug("Nothing to do");
            updateControls();
            return;
        }
        setViewedController(currentContext->getControllerContext());
        updateStreamList();
    } else {
        setViewedController(nullptr);
        ui->lv_streams->clear();
    }
    updateControls();
}

void CTssRecorderViewWidget::setViewedController(CAbstractSystemController* controller)
{
    // The old controller has to be disconnected before m_controller is overwritten, since its
    // handle is read from there. Null leaves the proxy without a controller.
    if (m_controller)
        ui->QorControllerProxy_1->disconnectExternalController(m_controller->getControllerHandle());
    m_controller = controller;
    if (m_controller)
        ui->QorControllerProxy_1->connectExternalController(m_controller->getControllerHandle());
}

void CTssRecorderViewWidget::updateStreamList()
{
    // Check marks are carried over by the whole row text: "pos: text" stays checked as long as the
    // new list has exactly that row, also when it comes from another controller. Without a
    // connected controller the list ends up empty and the marks are lost.
    QSet<QString> checked;
    for (int row = 0; row < ui->lv_streams->count(); ++row) {
        QListWidgetItem* item = ui->lv_streams->item(row);
        if (item->checkState() == Qt::Checked)
            checked.insert(item->text());
    }
    ui->lv_streams->clear();
    if (!m_controller || m_controller->getConnectionState() != TLV_CAL::Connected)
        return;
    // A row reads "channel: type". startRecording and createStreamWriters take it apart again at
    // ": ", so the three places have to agree on this form.
    QStringList texts;
    for (const QPair<QString, QString>& channel : m_controller->getTssChannelInfo())
        if (channel.second != QLatin1String("mmCartesianLine"))
            texts << QStringLiteral("%1: %2").arg(channel.first, channel.second);
    ui->lv_streams->addItems(texts);
    for (int row = 0; row < ui->lv_streams->count(); ++row) {
        QListWidgetItem* item = ui->lv_streams->item(row);
        // addItems creates rows without a check box; it appears once a check state is set.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checked.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void CTssRecorderViewWidget::updateControls()
{
    // The list type is spelled out because the widgets have different pointer types, from which a
    // plain braced list could not deduce one.
    for (QWidget* idle : std::initializer_list<QWidget*>{ui->btn_startRecording, ui->lv_streams, ui->le_storagePath,
                                                         ui->btn_chooseDir, ui->cb_storageType, ui->btn_convert})
        idle->setEnabled(!m_isRecording);
    ui->btn_stopRecording->setEnabled(m_isRecording);
    ui->lbl_controllerIp->setText(m_controller ? m_controller->getName() : QStringLiteral("-"));
}

void CTssRecorderViewWidget::chooseStorageDirectory()
{
    const QString folder = QFileDialog::getExistingDirectory(this, tr("Choose directory"), ui->le_storagePath->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    // With an option the field is not set here: the new value comes back through the queued
    // connection made in build. Without one, the field itself holds the path.
    if (m_storagePathOption)
        m_storagePathOption->setValue(QDir::toNativeSeparators(folder));
    else
        ui->le_storagePath->setText(QDir::toNativeSeparators(folder));
}

QString CTssRecorderViewWidget::storagePath() const
{
    // Text being typed into the field counts only once editingFinished has stored it in the
    // option.
    return m_storagePathOption ? m_storagePathOption->getValue() : ui->le_storagePath->text();
}

// Runs in three stages: checks that can each end it, creation of the writers, and connection to
// the controller's data. The view counts as idle until recordingStarted is emitted at the very
// end.
void CTssRecorderViewWidget::startRecording()
{
    if (!m_controller || m_isRecording)
        return;
    int checked = 0;
    // With 3 streams checked and 1 of them without a writer, the other 2 are recorded and the
    // third goes into the status note. With 3 of 3 nothing starts.
    QStringList withoutWriter;
    for (int row = 0; row < ui->lv_streams->count(); ++row) {
        const QListWidgetItem* item = ui->lv_streams->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        ++checked;
        const QString type = item->text().section(QStringLiteral(": "), 1);
        if (!m_writerTypes.contains(type))
            withoutWriter << QStringLiteral("%1 (%2)").arg(item->text().section(QStringLiteral(": "), 0, 0), type);
    }
    if (checked == 0) {
        QMessageBox::information(this, tr("No stream selected"), tr("No stream is selected for recording."));
        return;
    }
    // Streams nothing can store would otherwise clear the folder and run an
    // empty recording that reports itself as started.
    if (withoutWriter.size() == checked) {
        QMessageBox::information(this, tr("No stream can be recorded"),
                                 tr("The recorder has no writer for the type of the selected streams: %1.\n\nNothing "
                                    "was started and no file was deleted.")
                                     .arg(withoutWriter.join(QStringLiteral(", "))));
        return;
    }
    // The rate is judged first, so that declining it clears nothing.
    if (!confirmCsvSampleRate())
        return;
    if (!checkOutputDirectory())
        return;
    // A message box may have let the controller go meanwhile.
    if (!m_controller)
        return;
    createStreamWriters(withoutWriter);
    // Reached when no stream got a writer. Refused streams have left a note by then; a controller
    // that went away during the creation leaves none, so the note can be empty.
    if (m_writers.isEmpty()) {
        emit newStatus(m_streamNote.isEmpty() ? tr("Nothing is recorded.")
                                              : m_streamNote + QLatin1Char(' ') + tr("Nothing is recorded."));
        return;
    }
    m_dataConnection = connect(m_controller, &CAbstractSystemController::tssNewDataReceived, this,
                               &CTssRecorderViewWidget::process_tssDataReceived);
    // The new number marks a stop still queued by the previous recording as outdated.
    ++m_recordingNumber;
    emit newStatus(withStreamNote(tr("Recording started.")));
    emit recordingStarted();
}

QString CTssRecorderViewWidget::withStreamNote(const QString& status) const
{
    return m_streamNote.isEmpty() ? status : status + QLatin1Char(' ') + m_streamNote;
}

// True when the recording may go ahead: the folder holds no recordings, was just created, or the
// operator agreed to the deletion.
bool CTssRecorderViewWidget::checkOutputDirectory()
{
    const QString path = storagePath();
    const QString shown = QDir::toNativeSeparators(path);
    QDir folder(path);
    // QDir takes an empty path as the working directory. Without this test the folder would seem
    // to exist, and recordings there would be offered for deletion.
    if (path.trimmed().isEmpty()) {
        QMessageBox::critical(this, tr("No storage path"),
                              tr("No storage path is given.\nEnter the folder for the recordings, then start again."));
        return false;
    }
    if (!folder.exists()) {
        if (QMessageBox::question(this, tr("Output directory does not exist"),
                                  tr("The output directory %1 does not exist.\nDo you want to create it?").arg(shown),
                                  QMessageBox::Yes | QMessageBox::No)
            == QMessageBox::No)
            return false;
        if (!QDir().mkpath(path)) {
            QMessageBox::critical(this, tr("Could not create directory"),
                                  tr("Could not create directory %1.\nAborting.").arg(shown));
            return false;
        }
        return true;
    }
    // Only names that isRecordingFile accepts count, so a folder with nothing but other files
    // passes without a question.
    const int count = recordingFiles(path).size();
    if (count == 0)
        return true;
    // The count goes into the informative text: only the recorder's own files
    // are deleted, and the operator sees how many before answering.
    QMessageBox box(QMessageBox::Question, tr("Output directory not empty"),
                    tr("The output directory %1 is not empty.\nIf you continue, the recorded files in this directory "
                       "will be deleted.\n\nContinue?")
                        .arg(shown),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setInformativeText(tr("%n recorded file(s) will be deleted; other files and folders stay.", nullptr, count));
    if (box.exec() == QMessageBox::No)
        return false;
    clearOutputDirectory();
    return true;
}

void CTssRecorderViewWidget::clearOutputDirectory()
{
    // Lists the folder again, so a recording that appeared while the question was open is deleted
    // too. A file that cannot be removed does not stop the others.
    const QString path = storagePath();
    const QDir folder(path);
    for (const QString& name : recordingFiles(path))
        QFile::remove(folder.filePath(name));
}

bool CTssRecorderViewWidget::confirmCsvSampleRate()
{
    if (!m_controller)
        return false;
    // Entry 0 stands for binary and every other entry for CSV, the same rule by which
    // createStreamWriters sets the file format.
    if (ui->cb_storageType->currentIndex() == 0)
        return true;
    auto* rate = qobject_cast<TLV_CAL::CSelectVariableNode*>(
        m_controller->findExistingNode(QStringLiteral("sys.TssSampleRate")));
    if (!rate)
        return false;
    // 5000 passes and 5001 asks. A text that is not a plain whole number counts as 0 and so passes
    // without a question.
    bool ok = false;
    int hertz = rate->getCurrentText().toInt(&ok, 10);
    if (!ok)
        hertz = 0;
    if (hertz <= 5000)
        return true;
    return QMessageBox::question(
               this, tr("Samplerate too high for CSV-Output"),
               tr("The chosen samplerate is too high for CSV-Output.\nIf you continue, the recorder might run a long "
                  "time after the job is finished.\nAlso memory usage could get very high or Veltrano might even "
                  "crash.\nAre you sure you want to continue?"),
               QMessageBox::Yes | QMessageBox::No)
           != QMessageBox::No;
}

// Fills m_writers with the streams the controller accepted and sums up the others in m_streamNote.
// Afterwards m_activeWriterCount equals the number of writers; the last package of each stream
// then counts it down.
void CTssRecorderViewWidget::createStreamWriters(const QStringList& withoutWriter)
{
    m_activeWriterCount = 0;
    m_streamNote.clear();
    // Each hint appears at most once per start, however many streams of its type are checked.
    bool syncShown = false;
    bool sysShown = false;
    QStringList refused;
    for (int row = 0; row < ui->lv_streams->count(); ++row) {
        QListWidgetItem* item = ui->lv_streams->item(row);
        if (item->checkState() != Qt::Checked)
            continue;
        const QString channel = item->text().section(QStringLiteral(": "), 0, 0);
        const QString type = item->text().section(QStringLiteral(": "), 1);
        const QMetaObject* writerClass = m_writerTypes.value(type);
        if (!writerClass)
            continue; // startRecording named it for the note
        if (type == QLatin1String("smPayload") && !syncShown) {
            syncShown = true;
            QMessageBox::information(this, tr("SyncMessages"),
                                     tr("The TSS for SyncMessages is active. This stream will run until the <b>Stop "
                                        "recording</b> button is pressed."));
        } else if (type == QLatin1String("text") && !sysShown) {
            sysShown = true;
            QMessageBox::information(this, tr("SysMessage"),
                                     tr("The TSS for SysMessages is active. This stream will run until the <b>Stop "
                                        "recording</b> button is pressed."));
        }
        if (!m_controller)
            return;
        // The constructor is looked up by the argument type names, so these have to match its
        // declaration, and without a match the result is null. The type text is passed as the
        // writer's coordinate system.
        QObject* object = writerClass->newInstance(Q_ARG(HController, m_controller->getControllerHandle()),
                                                   Q_ARG(QString, channel), Q_ARG(QString, type),
                                                   Q_ARG(qint64, m_maxFileSize));
        auto* writer = qobject_cast<CTssGenericStreamWriter*>(object);
        // Also covers a null object: the cast of null gives null, and deleting null does nothing.
        if (!writer) {
            delete object;
            continue;
        }
        // Format and path come before requestData, because setDataPath is refused once a
        // connection is open.
        writer->m_fileFormat = ui->cb_storageType->currentIndex() == 0 ? 0 : 1;
        writer->setDataPath(storagePath());
        writer->requestData();
        if (writer->connectionId() == CTssGenericStreamWriter::NoConnection) {
            // A refused stream never delivers its last package.
            refused << channel;
            delete writer;
            continue;
        }
        // Counted only after the refusal test. A stream that never sends a last package would hold
        // the count above 0, and the recording would not end by itself.
        ++m_activeWriterCount;
        connect(writer, &CTssGenericStreamWriter::packageArrived, this, &CTssRecorderViewWidget::process_packageArrived);
        m_writers.append(writer);
    }
    // Kept for every status of this recording: the status line is all the
    // operator sees of streams that are not recorded.
    QStringList notes;
    if (!refused.isEmpty())
        notes << tr("The controller refused the streams %1.").arg(refused.join(QStringLiteral(", ")));
    if (!withoutWriter.isEmpty())
        notes << tr("Not recorded, no writer for their type: %1.").arg(withoutWriter.join(QStringLiteral(", ")));
    m_streamNote = notes.join(QLatin1Char(' '));
}

void CTssRecorderViewWidget::process_tssDataReceived(CAbstractSystemController*,
                                                     const TLV_CAL::CTssPacketInfo& tssPacketInfo,
                                                     const QByteArray& tssData)
{
    if (!m_controller || m_controller->getControllerHandle() == -1)
        return;
    // A packet whose connection number belongs to no writer is dropped. qAsConst keeps the loop
    // from detaching the shared list.
    for (CTssGenericStreamWriter* writer : qAsConst(m_writers)) {
        if (writer->connectionId() == tssPacketInfo.connectionId) {
            writer->processPackage(tssPacketInfo, tssData);
            return;
        }
    }
}

void CTssRecorderViewWidget::process_packageArrived(int, bool lastpackage)
{
    // Only the first package of a recording changes the status; stopRecording resets the flag.
    if (!m_receivingReported) {
        m_receivingReported = true;
        emit newStatus(withStreamNote(tr("Receiving/Storing data.")));
    }
    // Three writers count down 3, 2, 1, 0 as their last packages arrive. A stream that runs until
    // the stop button is pressed keeps the count at 1 or more, so the operator ends such a
    // recording. A last package that comes after 0 is ignored, which keeps the count from going
    // negative.
    if (!lastpackage || m_activeWriterCount <= 0)
        return;
    if (--m_activeWriterCount == 0) {
        // Queued: the writer that reports its last package is still inside
        // its own processPackage.
        const int recording = m_recordingNumber;
        QMetaObject::invokeMethod(
            this,
            [this, recording] {
                // If the operator stops recording 4 and starts recording 5 before this call runs,
                // the numbers differ and the new recording goes on.
                if (recording == m_recordingNumber)
                    stopRecording();
            },
            Qt::QueuedConnection);
    }
}

// Does nothing while idle, so the button, the destructor, a lost connection and the queued call
// can all use it in any order.
void CTssRecorderViewWidget::stopRecording()
{
    if (!m_isRecording)
        return;
    // The data is cut off first, so that no packet reaches a writer that is being deleted.
    disconnect(m_dataConnection);
    const QList<CTssGenericStreamWriter*> writers = m_writers;
    // The member is emptied before the writers are deleted, so that nothing called in the meantime
    // finds a dangling pointer in it.
    m_writers.clear();
    for (CTssGenericStreamWriter* writer : writers)
        delete writer;
    m_receivingReported = false;
    m_activeWriterCount = 0;
    emit newStatus(withStreamNote(tr("Recording stopped.")));
    emit recordingStopped();
}

void CTssRecorderViewWidget::process_systemControllerConnectionStateChanged(
    CAbstractSystemController* sender, TLV_CAL::SystemControllerConnectionState newState,
    TLV_CAL::SystemControllerConnectionState)
{
    // A change to Connecting does not end the recording, and changes of other controllers are
    // ignored.
    if (sender == m_controller && newState != TLV_CAL::Connecting && newState != TLV_CAL::Connected)
        stopRecording();
}

void CTssRecorderViewWidget::convertBinaryFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open binary file"), ui->le_storagePath->text());
    if (path.isEmpty())
        return;
    const QString shown = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    if (!info.isFile()) {
        QMessageBox::critical(this, tr("Not a file"), tr("%1 is not a file!").arg(shown));
        return;
    }
    if (info.size() == 0) {
        QMessageBox::critical(this, tr("File is empty"), tr("%1 is empty!").arg(shown));
        return;
    }
    const QString suffix = info.suffix();
    // The comparison is case-sensitive, so "x.BIN" leads to the question too.
    if (suffix != QLatin1String("bin")
        && QMessageBox::question(this, tr("Wrong suffix"), tr("%1 seems to have the wrong suffix.\n\nContinue?").arg(shown),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // Only the last suffix is replaced: "run.a.bin" becomes "run.a.csv". A chosen "x.csv" gives
    // its own name, which the next test stops.
    const QString outputPath = path.left(path.size() - suffix.size()) + QStringLiteral("csv");
    // Writing the CSV would destroy the recording it is read from.
    if (isSameFile(path, outputPath)) {
        QMessageBox::critical(this, tr("Output is the input"),
                              tr("The output file %1 is the file to convert (the same name or a link to it); writing "
                                 "it would destroy the recording.\n\nNothing was converted. Rename the recording or "
                                 "remove the link, then convert again.")
                                  .arg(QDir::toNativeSeparators(outputPath)));
        return;
    }
    // An earlier conversion, or any other file of that name, is not lost unasked.
    if (QFileInfo::exists(outputPath)
        && QMessageBox::question(this, tr("File exists"),
                                 tr("%1 already exists.\n\nReplace it?").arg(QDir::toNativeSeparators(outputPath)),
                                 QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    // Serves the two opening errors and the failed outcome at the end. It holds shown by
    // reference, so it must not outlive this call.
    const auto failed = [this, &shown](const QString& reason) {
        QMessageBox::critical(this, tr("Conversion failed"),
                              tr("Conversion of file %1 failed: %2").arg(shown, reason));
    };
    QFile input(path);
    // The target is replaced only by a complete conversion: a failed one
    // leaves an earlier file of that name as it was.
    QSaveFile output(outputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        failed(tr("The file could not be opened: %1").arg(input.errorString()));
        return;
    }
    // In text mode the line ends follow the platform: on Windows each "\n" is written as "\r\n".
    if (!output.open(QIODevice::WriteOnly | QIODevice::Text)) {
        failed(tr("The CSV file %1 could not be opened: %2")
                   .arg(QDir::toNativeSeparators(outputPath), output.errorString()));
        return;
    }
    CBinaryToCsvConverter::Outcome outcome;
    QString type;
    QString reason;
    qint64 dropped = 0;
    {
        // The guard lasts only for this block, so the busy state is over before a result message
        // opens. The converter ends with the block as well, which is why its reason and dropped
        // count are copied out.
        TLV_Common::CActivityGuard busy(TLV_Common::CForegroundActivity::instance());
        const QString passPhrase =
            m_cipherPassPhraseOption ? m_cipherPassPhraseOption->getValue() : CRecordCipher::defaultPassPhrase();
        const CBinaryToCsvConverter converter(0, 1 << 20, passPhrase);
        outcome = converter.convert(input, output, &type);
        reason = converter.failureReason();
        dropped = converter.droppedBytes();
        input.close();
        if (outcome != CBinaryToCsvConverter::Outcome::Converted) {
            output.cancelWriting();
        } else if (!output.commit()) {
            // A commit can still fail after a complete conversion, for example on a full disk; the
            // outcome changes so that no success is reported.
            outcome = CBinaryToCsvConverter::Outcome::Failed;
            reason = tr("The CSV file could not be written: %1").arg(output.errorString());
        }
    }
    switch (outcome) {
    case CBinaryToCsvConverter::Outcome::Converted:
        // The count has 64 bits but tr takes an int for %n, so anything larger is shown as
        // 2147483647.
        if (dropped > 0)
            QMessageBox::warning(this, tr("Converted without the recording's end"),
                                 tr("Converted to %1, but without the last %n byte(s) of the recording: its last "
                                    "record is cut short, as when the recording was not ended.",
                                    nullptr, int(qMin<qint64>(dropped, std::numeric_limits<int>::max())))
                                     .arg(QDir::toNativeSeparators(outputPath)));
        else
            QMessageBox::information(this, tr("Converted"),
                                     tr("Converted successfully to %1").arg(QDir::toNativeSeparators(outputPath)));
        break;
    case CBinaryToCsvConverter::Outcome::UnsupportedType:
        QMessageBox::critical(this, tr("Unsupported coordinatesystem"), tr("%1 is currently not supported.").arg(type));
        break;
    case CBinaryToCsvConverter::Outcome::Failed:
        failed(reason);
        break;
    }
}

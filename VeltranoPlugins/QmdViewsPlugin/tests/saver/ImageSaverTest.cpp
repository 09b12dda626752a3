// The image saver writes real files that ImageMagick reads back; full and
// nearly full disks come from a storage seam or, as root, a small tmpfs.
#include "VeltranoPlugins/QmdViewsPlugin/saver/QmdImageSaver.h"

#include "support/DecoderOutputs.h"
#include "support/StreamChain.h"

#include "TestSupport/TemporaryFolder.h"

#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <opencv2/imgcodecs.hpp>

#include <sys/mount.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>

namespace {

// Absolute paths, so the search path does not decide which ImageMagick is run.
const QString Convert = QStringLiteral("/usr/bin/convert");
const QString Identify = QStringLiteral("/usr/bin/identify");

// Builds a queue entry on the heap; whoever takes it from the queue becomes responsible for it.
// The two flags are independent: 'snapshot' asks for a file named by time, 'sequence' for one
// named by the frame number, and with both set the record gives two files.
CQmdImageData* record(const QmdSim::Image& image, quint64 number, bool snapshot, bool sequence)
{
    auto* result = new CQmdImageData;
    result->m_rows = image.rows;
    result->m_columns = image.columns;
    result->m_data = new QByteArray(DecoderOutputs::pixels(image));
    result->m_frameNumber = number;
    // Long before any test runs: a snapshot is named by the time of saving.
    result->m_timeStamp = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6));
    result->m_saveSnapshot = snapshot;
    result->m_saveImages = sequence;
    return result;
}

// The seed changes the picture, so a test can tell which of several frames a file holds. Tests
// about names use 4 x 8 pixels to stay quick.
QmdSim::Image gradient(quint32 rows = 512, quint32 columns = 2048, quint32 seed = 1)
{
    return QmdSim::makeImage(QmdSim::Pattern::Gradient, rows, columns, seed);
}

// An empty result stands for each kind of failure: not started, not finished in time, or a
// non-zero exit code. The callers need no case of their own for it, since their size or format
// check then fails.
QByteArray run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(TestSupport::ProcessWaitBoundMs) || process.exitCode() != 0)
        return QByteArray();
    return process.readAllStandardOutput();
}

// 8-bit grey pixels as ImageMagick reads the file.
QByteArray greyPixels(const QString& file) { return run(Convert, {file, QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("gray:-")}); }

QString formatOf(const QString& file)
{
    return QString::fromLatin1(run(Identify, {QStringLiteral("-format"), QStringLiteral("%m"), file})).trimmed();
}

// ImageMagick's format list: name, an optional '*', the module and the modes.
bool magickReads(const QString& format)
{
    const QString list = QString::fromLatin1(run(Convert, {QStringLiteral("-list"), QStringLiteral("format")}));
    // A line such as " PNG* PNG rw- ..." matches because its modes begin with r, while "-w-" means
    // that the format can only be written. The multiline option lets ^ match at the start of each
    // line and not just of the whole list.
    return QRegularExpression(QStringLiteral("^\\s*%1\\*?\\s+\\S+\\s+r").arg(format),
                              QRegularExpression::MultilineOption)
        .match(list)
        .hasMatch();
}

// Peak signal-to-noise ratio in decibels for 8-bit pixels; higher means closer. A mean squared
// error of 1 gives about 48, and the limit of 40 used below allows about 6.5. Both arrays must
// have the same size, because 'b' is read with the indexes of 'a'.
double psnr(const QByteArray& a, const QByteArray& b)
{
    double sum = 0;
    for (int i = 0; i < a.size(); ++i) {
        const double difference = double(quint8(a[i])) - double(quint8(b[i]));
        sum += difference * difference;
    }
    const double mse = sum / double(a.size());
    // Equal images have an error of 0, which would divide by zero; 1000 stands for a perfect match
    // and passes any sensible limit.
    return mse == 0 ? 1000.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// Fixture with a temporary image folder and the queue the saver reads from. Tests about naming and
// order put records into the queue and call saveQueued(), which works through a thread; tests
// about a single problem call saveImage() directly on a saver from saver(). In both cases
// reports() collects what the user would have been told.
class ImageSaver : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Which problems were already reported is kept in static state shared by all savers.
        // Without the reset an earlier test could silence a report that this one waits for.
        CQmdImageSaver::resetErrorStates();
        // Throws away messages that an earlier test did not collect.
        StreamMessages::instance().take();
        // The folder ends with a slash because file names are appended to it directly, here and in
        // the expected texts.
        folder = QString::fromStdString(temporary.path()) + QLatin1Char('/');
    }

    // Drops records that a test left in the queue when it stopped early.
    void TearDown() override { queue.clear(); }

    std::unique_ptr<CQmdImageSaver> saver(const QString& extension = QStringLiteral("png"), int digits = 6,
                                          const QString& path = QString())
    {
        // A null path means that the caller gave none and selects the temporary folder; an empty
        // but non-null one is passed on as it is.
        return std::make_unique<CQmdImageSaver>(nullptr, &queue, path.isNull() ? folder : path,
                                                QStringLiteral("QmdImage_"), extension, digits);
    }

    // Runs the saver as processing control does, until it took everything queued.
    void saveQueued(const QString& extension = QStringLiteral("png"), int digits = 6, const QString& path = QString())
    {
        std::unique_ptr<CQmdImageSaver> worker = saver(extension, digits, path);
        QThread thread;
        thread.setObjectName(QStringLiteral("QmdSequenceSaverThread"));
        thread.start(QThread::NormalPriority);
        // The saver has to belong to the thread before run is invoked, since a queued call is
        // executed in the thread its object lives in. Called directly, run would block the test
        // here.
        worker->moveToThread(&thread);
        QMetaObject::invokeMethod(worker.get(), "run", Qt::QueuedConnection);
        // Waiting for the start comes first: with a queue that is already empty the next wait
        // would end at once, and stop() could then be called before run has begun.
        EXPECT_TRUE(QTest::qWaitFor([&] { return worker->isRunning(); }, TestSupport::WaitBoundMs));
        EXPECT_TRUE(QTest::qWaitFor([&] { return queue.isEmpty(); }, TestSupport::WaitBoundMs));
        // The record in hand is finished before run returns.
        worker->stop();
        // Once run has returned, quit ends the thread's event loop, and wait makes sure that none
        // of the saver's code is still active. From then on files and reports are final, and the
        // saver can be deleted from this thread.
        thread.quit();
        thread.wait();
    }

    // Sorted by name, so the tests can compare lists and use positions.
    QStringList files() const { return QDir(folder).entryList(QDir::Files, QDir::Name); }

    // Taking also empties the store, so each call returns what was reported since the one before.
    static QList<StreamMessages::Message> reports() { return StreamMessages::instance().take(); }

    TestSupport::TemporaryFolder temporary;
    QString folder;
    CQmdImageSaver::FrameQueue queue;
};

} // namespace

TEST_F(ImageSaver, SequenceFramesAreNamedByTheirNumber)
{
    const struct
    {
        // The name keeps the last 'digits' decimal digits, padded with zeros: with 6, frame
        // 1234567 becomes 234567 and 12 becomes 000012. Zero or a negative count always gives 0.
        // More than 19 counts as 19, so the largest 64-bit number loses its leading 1 with 40
        // digits just as with 19.
        int digits;
        quint64 number;
        const char* name;
    } cases[] = {
        {6, 1234567, "QmdImage_234567.png"},
        {6, 12, "QmdImage_000012.png"},
        {0, 1234567, "QmdImage_0.png"},
        {-4, 99, "QmdImage_0.png"},
        {19, 18446744073709551615ull, "QmdImage_8446744073709551615.png"},
        {40, 18446744073709551615ull, "QmdImage_8446744073709551615.png"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        queue.enqueue(record(gradient(4, 8), each.number, false, true));
        saveQueued(QStringLiteral("png"), each.digits);
        EXPECT_EQ(files(), QStringList{QString::fromLatin1(each.name)});
        // Removed after each case so that files() shows one name. The last two cases share theirs,
        // and a leftover would hide a missing file.
        QFile::remove(folder + QString::fromLatin1(each.name));
    }
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(ImageSaver, NoDigitsReplaceThePreviousFile)
{
    // The number doubles as the seed, so the three frames differ and the content of the single
    // file tells which was written last.
    for (quint32 number = 1; number <= 3; ++number)
        queue.enqueue(record(gradient(4, 8, number), number, false, true));
    saveQueued(QStringLiteral("png"), 0);
    ASSERT_EQ(files(), QStringList{QStringLiteral("QmdImage_0.png")});
    // The queue is worked off in order, so frame 3 must be the one that remains.
    EXPECT_TRUE(greyPixels(folder + QStringLiteral("QmdImage_0.png")) == DecoderOutputs::pixels(gradient(4, 8, 3)));
}

TEST_F(ImageSaver, SnapshotsAreNamedByTheTimeOfSavingAndFlagsDecideTheFiles)
{
    // One millisecond of margin on each side, as the names carry no finer time.
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);
    queue.enqueue(record(gradient(4, 8), 0, false, false));
    queue.enqueue(record(gradient(4, 8), 0, true, false));
    queue.enqueue(record(gradient(4, 8), 42, true, true));
    // A record that asks to be saved but has been given no pixels; it must be passed over without
    // a file.
    auto unsaved = new CQmdImageData;
    unsaved->m_saveImages = true;
    queue.enqueue(unsaved);
    saveQueued();
    const QDateTime after = QDateTime::currentDateTime().addMSecs(1);
    const QStringList names = files();
    // The four records give 0, 1, 2 and 0 files: no flag, a snapshot, both flags, and no pixels.
    ASSERT_EQ(names.size(), 3) << names.join(QLatin1Char(' ')).toStdString();
    // The sequence file sorts first, because its number starts with 0 and a snapshot's year with
    // 2.
    EXPECT_EQ(names[0], QStringLiteral("QmdImage_000042.png"));
    // Two snapshots in one millisecond: the second takes a number.
    const QRegularExpression snapshot(QStringLiteral("^QmdImage_(\\d{4}-\\d\\d-\\d\\d_\\d\\d\\.\\d\\d\\.\\d\\d\\.\\d{3})(_2)?\\.png$"));
    for (const QString& name : names.mid(1)) {
        const QRegularExpressionMatch match = snapshot.match(name);
        ASSERT_TRUE(match.hasMatch()) << name.toStdString();
        const QDateTime saved = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd_hh.mm.ss.zzz"));
        // The records themselves are stamped with a day in 2001, so falling within this range
        // proves that the time of saving was used.
        EXPECT_GE(saved, before);
        EXPECT_LE(saved, after);
    }
}

// Small snapshots in a row fall within one millisecond: none replaces another.
TEST_F(ImageSaver, SnapshotsWithinOneMillisecondKeepAFileEach)
{
    constexpr int Count = 20;
    // Each snapshot has its own seed; all of them are queued before the saver starts, which lets
    // it write them without a pause.
    for (int i = 0; i < Count; ++i)
        queue.enqueue(record(gradient(4, 8, i + 1), 0, true, false));
    saveQueued();
    const QStringList names = files();
    // Fewer files than records would mean that a snapshot was written over an earlier one with the
    // same time.
    EXPECT_EQ(names.size(), Count) << names.join(QLatin1Char(' ')).toStdString();
    QStringList named;
    for (const StreamMessages::Message& message : reports())
        named.append(message.texts.value(1));
    named.removeDuplicates();
    // The texts contain the file names, so 20 different texts mean that each snapshot was
    // announced with a file of its own.
    EXPECT_EQ(named.size(), Count);
}

TEST_F(ImageSaver, EachSnapshotSaysWhereItWasSavedOrWhyNot)
{
    // Sequence frames say nothing each; every snapshot names its file.
    queue.enqueue(record(gradient(4, 8), 7, false, true));
    queue.enqueue(record(gradient(4, 8), 0, true, false));
    queue.enqueue(record(gradient(4, 8), 0, true, false));
    saveQueued();
    QStringList snapshots = files();
    snapshots.removeOne(QStringLiteral("QmdImage_000007.png"));
    // Checked before the loop, which uses positions in this list.
    ASSERT_EQ(snapshots.size(), 2) << files().join(' ').toStdString();
    QList<StreamMessages::Message> messages = reports();
    ASSERT_EQ(messages.size(), 2);
    // The reports come in the order of saving and the files in the order of names. They agree even
    // within one millisecond, because "." sorts before "_" and so the name without a number
    // precedes the one ending in _2.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(messages[i].kind, QStringLiteral("information"));
        EXPECT_EQ(messages[i].texts[0], QStringLiteral("Snapshot saved"));
        EXPECT_EQ(messages[i].texts[1],
                  QStringLiteral("The snapshot was saved to the file \"%1\".").arg(folder + snapshots[i]));
    }

    // Into a missing folder: the folder's error once, and each snapshot says why it was not saved.
    queue.enqueue(record(gradient(4, 8), 0, true, false));
    queue.enqueue(record(gradient(4, 8), 0, true, false));
    saveQueued(QStringLiteral("png"), 6, folder + QStringLiteral("missing/"));
    messages = reports();
    QStringList seen;
    for (const StreamMessages::Message& message : messages)
        seen << message.kind + QStringLiteral(": ") + message.texts.join(QStringLiteral(" | "));
    const QString why =
        QStringLiteral("The snapshot was not saved: The path \"%1missing/\" could not be found.").arg(folder);
    // One error for the folder and two warnings. The error is held back after the first time, the
    // warning is not, because each snapshot was asked for by the user.
    ASSERT_EQ(messages.size(), 3) << seen.join('\n').toStdString();
    // The cause is reported while saving the first snapshot, so it stands before the warnings that
    // quote it.
    EXPECT_EQ(messages[0].texts[0], QStringLiteral("Path not found"));
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(messages[i].kind, QStringLiteral("warning"));
        EXPECT_EQ(messages[i].texts[0], QStringLiteral("Snapshot not saved"));
        EXPECT_EQ(messages[i].texts[1], why);
    }
}

TEST_F(ImageSaver, ExtensionIsLowerCasedAndChoosesTheEncoding)
{
    const QmdSim::Image image = gradient(64, 256);
    // The matrix uses the image's memory without copying it, so 'image' has to stay alive as long
    // as 'matrix'. The cast is needed because the constructor takes a non-const pointer.
    const cv::Mat matrix(64, 256, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    std::vector<uchar> png;
    // The expected bytes are made with compression level 1. Since the file is compared byte for
    // byte, a different level in the saver fails here even though the picture would be the same.
    ASSERT_TRUE(cv::imencode(".png", matrix, png, {cv::IMWRITE_PNG_COMPRESSION, 1}));
    saver(QStringLiteral("PNG"))->saveImage(matrix, QStringLiteral("a"));
    const QByteArray written = QByteArray::fromStdString(TestSupport::readFile(temporary.file("a.png")));
    EXPECT_TRUE(written == QByteArray(reinterpret_cast<const char*>(png.data()), int(png.size())));

    saver(QStringLiteral("Jpg"))->saveImage(matrix, QStringLiteral("b"));
    // %Q is the JPEG quality as ImageMagick estimates it from the file.
    EXPECT_EQ(QString::fromLatin1(run(Identify, {QStringLiteral("-format"), QStringLiteral("%Q"), folder + QStringLiteral("b.jpg")})).trimmed(),
              QStringLiteral("95"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.jpg")}));
}

TEST_F(ImageSaver, FilesReadBackWithImageMagick)
{
    // The B-scan record of a simulator frame, as the decoder hands it on.
    DecoderOutputs outputs;
    outputs.startDecoders(1);
    outputs.frames.enqueue(DecoderOutputs::frame(gradient(512, 2048, 9), 1, 0, true, false));
    ASSERT_TRUE(outputs.waitForBScans(1));
    const auto bScans = outputs.takeBScans();
    // Copied out of the record, as the matrix below needs the pixels for the rest of the test.
    const QByteArray pixels = *bScans[0]->m_data;
    const cv::Mat matrix(512, 2048, CV_8UC1, const_cast<char*>(pixels.constData()));

    const struct
    {
        const char* extension;
        const char* format;
        // Whether the pixels must come back unchanged. The formats marked false are compared by
        // their distance from the original instead.
        bool exact;
    } cases[] = {{"png", "PNG", true},  {"bmp", "BMP", true},   {"tiff", "TIFF", true},
                 {"tif", "TIFF", true}, {"jpg", "JPEG", false}, {"jp2", "JP2", false}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.extension);
        const QString extension = QString::fromLatin1(each.extension);
        // A format can be tested only where OpenCV can write it and ImageMagick can read it. Both
        // depend on how they were built, so a gap is noted in the output and is no failure.
        if (!cv::haveImageWriter(("." + extension).toStdString()) || !magickReads(QString::fromLatin1(each.format))) {
            std::cout << "[   NOTE   ] no writer or reader for " << each.extension << " here\n";
            continue;
        }
        saver(extension)->saveImage(matrix, QStringLiteral("readback"));
        const QString file = folder + QStringLiteral("readback.") + extension;
        EXPECT_TRUE(formatOf(file).startsWith(QString::fromLatin1(each.format))) << formatOf(file).toStdString();
        const QByteArray read = greyPixels(file);
        // An assertion, because psnr() reads both arrays up to the size of the first. It also
        // catches a conversion that failed and returned nothing.
        ASSERT_EQ(read.size(), pixels.size());
        if (each.exact)
            EXPECT_TRUE(read == pixels);
        else
            EXPECT_GE(psnr(read, pixels), 40.0);
    }
    // saveImage() called directly says nothing on success; the message about a saved file belongs
    // to snapshots from the queue.
    EXPECT_TRUE(reports().isEmpty());
}

TEST_F(ImageSaver, EachProblemIsReportedOncePerStart)
{
    const QmdSim::Image image = gradient(16, 32);
    const cv::Mat matrix(16, 32, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    // The parent folder exists and is writable, so the saver passes its check of the path and
    // fails only on opening the file.
    QDir(folder).mkdir(QStringLiteral("blocked"));
    // A folder of the file's name is in the way.
    QDir(folder).mkpath(QStringLiteral("blocked/QmdImage_1.png"));
    struct Case
    {
        const char* label;
        QString extension;
        QString path;
        // The available bytes come first, then the total. The row {20, 20} describes a tiny disk
        // that is entirely free, so the percentage is 100 and no low-space warning joins the
        // error.
        CQmdImageSaver::StorageSpace space;
        const char* kind;
        QString text;
        QString description;
    };
    const qint64 gig = 1 << 30;
    const QList<Case> cases = {
        {"gif", QStringLiteral("gif"), folder, {}, "error", QStringLiteral("Unsupported file format"),
         QStringLiteral("The file format gif is not supported.")},
        {"missing folder", QStringLiteral("png"), folder + QStringLiteral("missing/"), {}, "error",
         QStringLiteral("Path not found"), QStringLiteral("The path \"%1missing/\" could not be found.").arg(folder)},
        {"empty path", QStringLiteral("png"), QStringLiteral(""), {}, "error", QStringLiteral("Path not found"),
         QStringLiteral("The path \"\" could not be found.")},
        {"disk full", QStringLiteral("png"), folder, {0, gig}, "error", QStringLiteral("Disk full"),
         QStringLiteral("The data storage media, that is used for image storage (%1) is full. Until this is resolved "
                        "images cannot be saved anymore.")
             .arg(folder)},
        {"too little", QStringLiteral("png"), folder, {20, 20}, "error",
         QStringLiteral("Unsufficient storage space"), QString()},
        {"not written", QStringLiteral("png"), folder + QStringLiteral("blocked/"), {}, "error",
         QStringLiteral("Image file not written"), QString()},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.label);
        // Two rounds of three frames each: within a round the problem is reported once, and after
        // the reset it is reported again, as on a new start of processing.
        for (int start = 0; start < 2; ++start) {
            CQmdImageSaver::resetErrorStates();
            auto worker = std::make_unique<CQmdImageSaver>(nullptr, &queue, each.path, QStringLiteral("QmdImage_"),
                                                           each.extension, 6);
            // Rows without figures leave the saver with the real disk.
            if (each.space.available >= 0)
                worker->setStorageProbe([space = each.space] { return space; });
            for (int frame = 0; frame < 3; ++frame)
                worker->saveImage(matrix, QStringLiteral("QmdImage_1"));
            const auto messages = reports();
            ASSERT_EQ(messages.size(), 1);
            EXPECT_EQ(messages[0].kind, QLatin1String(each.kind));
            EXPECT_EQ(messages[0].caller, QStringLiteral("QmdViewsPlugin::CQmdImageSaver::saveImage"));
            EXPECT_EQ(messages[0].texts[0], each.text);
            // Rows without a description have texts that depend on the encoded size or on the
            // path, so just their heading is compared.
            if (!each.description.isNull()) {
                EXPECT_EQ(messages[0].texts[1], each.description);
            }
        }
        // The empty path is left out, since QDir would take it as the working folder.
        if (!each.path.isEmpty()) {
            // Counts files alone, so the folder named like the image in the "not written" row does
            // not disturb the check.
            EXPECT_TRUE(QDir(each.path).entryList({QStringLiteral("QmdImage_1.*")}, QDir::Files).isEmpty());
        }
    }
}

TEST_F(ImageSaver, ReportTextsNameWhatTheUserMustChange)
{
    const QmdSim::Image image = gradient(16, 32);
    const cv::Mat matrix(16, 32, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    saver(QStringLiteral("gif"))->saveImage(matrix, QStringLiteral("x"));
    auto messages = reports();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].texts[2], QStringLiteral("Check the \"imageFileExtension\" setting and select one of the "
                                                   "supported formats: \"bmp,png,jpg,jp2,tiff,tif\" Until then images "
                                                   "will not be saved."));

    auto small = saver();
    // Total and available are equal here too, which keeps the low-space warning away and leaves
    // one message.
    small->setStorageProbe([] { return CQmdImageSaver::StorageSpace{30, 30}; });
    small->saveImage(matrix, QStringLiteral("x"));
    messages = reports();
    ASSERT_EQ(messages.size(), 1);
    // The size needed depends on the encoder, so it is matched as a number, while the 30 bytes
    // come from the probe and are exact.
    EXPECT_THAT(messages[0].texts[1].toStdString(),
                testing::MatchesRegex("There were [0-9]+ bytes storage space required to save the image but there "
                                      "were only 30 bytes available. The image was not saved."));
}

TEST_F(ImageSaver, TooLittleSpaceKeepsTheOlderFileWhole)
{
    const QmdSim::Image image = gradient(16, 32);
    const cv::Mat matrix(16, 32, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    ASSERT_TRUE(TestSupport::writeFile(temporary.file("x.png"), "older"));
    auto worker = saver();
    // 50 bytes are too few for the encoded image, so the saver must refuse before it opens the
    // file. Opening first would already have emptied the older one.
    worker->setStorageProbe([] { return CQmdImageSaver::StorageSpace{50, 50}; });
    worker->saveImage(matrix, QStringLiteral("x"));
    EXPECT_EQ(TestSupport::readFile(temporary.file("x.png")), "older");
    // Nor may a partly written or temporary file remain beside it.
    EXPECT_EQ(files(), QStringList{QStringLiteral("x.png")});
    ASSERT_EQ(reports().size(), 1);
}

TEST_F(ImageSaver, LowSpaceWarnsOncePerThreshold)
{
    const QmdSim::Image image = gradient(16, 32);
    const cv::Mat matrix(16, 32, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    auto worker = saver();
    CQmdImageSaver::StorageSpace space{70000000, 1000000000};
    // The probe refers to 'space' itself, so each step changes what the same saver sees on its
    // next save.
    worker->setStorageProbe([&space] { return space; });
    const struct
    {
        // Of 1000000000 bytes, 500000000 are 50 percent and give no warning. 7 percent passes
        // below 10, 4.5 below 5, and 0.5 below 1, each with one warning that names the threshold.
        // 6.9 and 4.4 stay silent as their threshold was already named, and so does the return to
        // 7 percent at the end.
        qint64 available;
        const char* named;
    } steps[] = {{500000000, nullptr}, {70000000, "10"}, {69000000, nullptr}, {45000000, "5"},
                 {44000000, nullptr},  {5000000, "1"},   {70000000, nullptr}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.available);
        space.available = step.available;
        worker->saveImage(matrix, QStringLiteral("x"));
        // Taken in each step, so a message counts for the step that caused it.
        const auto messages = reports();
        if (!step.named) {
            EXPECT_TRUE(messages.isEmpty());
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, QStringLiteral("warning"));
        EXPECT_EQ(messages[0].texts[0], QStringLiteral("Disk space low"));
        EXPECT_EQ(messages[0].texts[1], QStringLiteral("The space available on the disk, that is used for image "
                                                       "storage (%1), is lower than %2 percent.")
                                            .arg(folder, QLatin1String(step.named)));
    }
    // The image is still saved.
    EXPECT_EQ(files(), QStringList{QStringLiteral("x.png")});
}

TEST_F(ImageSaver, FolderCreatedLaterReceivesTheFollowingFrames)
{
    const QString missing = folder + QStringLiteral("later/");
    // The saver is created while the folder is missing, so a check made once at construction would
    // refuse all frames.
    auto worker = saver(QStringLiteral("png"), 6, missing);
    const QmdSim::Image image = gradient(16, 32);
    const cv::Mat matrix(16, 32, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    worker->saveImage(matrix, QStringLiteral("one"));
    worker->saveImage(matrix, QStringLiteral("two"));
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("later")));
    worker->saveImage(matrix, QStringLiteral("three"));
    // The first two frames are lost and are not written later; the third finds the folder, which
    // shows that the path is looked at again on each save.
    EXPECT_EQ(QDir(missing).entryList(QDir::Files), QStringList{QStringLiteral("three.png")});
    EXPECT_EQ(reports().size(), 1);
}

TEST_F(ImageSaver, FormatsWithoutAWriterGiveOneExceptionReport)
{
    // OpenJPEG refuses images much smaller than this.
    const QmdSim::Image image = gradient(128, 256);
    const cv::Mat matrix(128, 256, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    for (const char* extension : {"jp2", "tif"}) {
        SCOPED_TRACE(extension);
        // Both formats report the same kind of problem, so without the reset the second could stay
        // silent.
        CQmdImageSaver::resetErrorStates();
        auto worker = saver(QString::fromLatin1(extension));
        worker->saveImage(matrix, QStringLiteral("x"));
        worker->saveImage(matrix, QStringLiteral("x"));
        const auto messages = reports();
        // The outcome depends on how OpenCV was built. With a writer both saves must succeed
        // without a message; without one the two failures must give a single report.
        if (cv::haveImageWriter(std::string(".") + extension)) {
            EXPECT_TRUE(messages.isEmpty());
            EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("x.") + QLatin1String(extension)));
            continue;
        }
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, QStringLiteral("exception"));
        // Only the beginning is fixed, because the rest comes from OpenCV's exception.
        EXPECT_TRUE(messages[0].texts[0].startsWith(
            QStringLiteral("Exception converting image to %1 format: \n").arg(QLatin1String(extension))));
    }
}

TEST_F(ImageSaver, SaveQueueOverflowDropsTheOldestWithOneWarning)
{
    DecoderOutputs outputs;
    // Twenty more than the queue holds, so that exactly the frames 1 to 20 have to be dropped.
    const int frames = CQmdImageDecoder::MaximumQueuedSaves + 20;
    for (int number = 1; number <= frames; ++number) {
        CQmdImageData* frame = DecoderOutputs::frame(gradient(4, 8), quint64(number));
        frame->m_saveImages = true;
        outputs.frames.enqueue(frame);
    }
    // A single decoder keeps the frames in order; with several, the oldest record in the queue
    // need not be the one with the lowest number.
    outputs.startDecoders(1);
    ASSERT_TRUE(outputs.waitForBScans(std::size_t(frames)));
    // The decoders are stopped before the queue is counted, so that it no longer changes.
    outputs.stopDecoders();
    ASSERT_EQ(outputs.saves.count(), CQmdImageDecoder::MaximumQueuedSaves);
    std::unique_ptr<CQmdImageData> oldest(outputs.saves.dequeue());
    // With 1 to 20 dropped, frame 21 is the oldest one left. Dropping the newest instead would
    // leave frame 1 here.
    EXPECT_EQ(oldest->m_frameNumber, 21u);
    // dequeue() returns null when the queue is empty, which ends the loop. Each record moves to
    // the fixture's queue, from which the saver takes it.
    while (CQmdImageData* saved = outputs.saves.dequeue())
        queue.enqueue(saved);
    saveQueued(QStringLiteral("bmp"), 3);
    // One less than the queue's limit, since the oldest record was taken out for the check above.
    EXPECT_EQ(files().size(), CQmdImageDecoder::MaximumQueuedSaves - 1);
    const auto messages = reports();
    // The twenty dropped frames share one warning, and sequence frames that were saved add none.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].kind, QStringLiteral("warning"));
    EXPECT_EQ(messages[0].texts[0], QStringLiteral("Image save queue overflow - images were not saved."));
}

// The encoder module is opened on the first save; without it nothing is
// written and the user reads why, once, instead of the program ending.
TEST_F(ImageSaver, AnEncoderModuleThatCannotBeOpenedLeavesTheImageUnwrittenAndSaysWhy)
{
    const QString broken = folder + QStringLiteral("broken/" QMD_IMAGE_ENCODER_LIBRARY);
    ASSERT_TRUE(QDir(folder).mkdir(QStringLiteral("broken")));
    // The file exists but is not a library, so this candidate fails on loading and not on being
    // looked for.
    ASSERT_TRUE(TestSupport::writeFile(broken.toStdString(), "not a shared object"));
    const QString missing = folder + QStringLiteral("nowhere/" QMD_IMAGE_ENCODER_LIBRARY);
    const struct
    {
        const char* name;
        QStringList candidates;
        // A missing module names the places that were searched; one that cannot be loaded must at
        // least name its path, as the rest of the text comes from the system's loader.
        QString reason;
    } cases[] = {
        {"missing", {missing}, QStringLiteral(QMD_IMAGE_ENCODER_LIBRARY " was found in none of %1.").arg(missing)},
        {"not a library", {missing, broken}, broken},
    };
    const QmdSim::Image image = gradient(4, 8);
    const cv::Mat matrix(4, 8, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        CQmdImageSaver::resetErrorStates();
        const CQmdImageEncoderModule module = CQmdImageEncoderModule::open(each.candidates);
        // A null function is how open() tells that no candidate could be used; the saver has to
        // check it before encoding.
        ASSERT_EQ(module.encode, nullptr);
        auto worker = saver();
        // Hands in the failed module, so that the saver does not look for the real one, which
        // would be found.
        worker->setEncoderModule(module);
        worker->saveImage(matrix, QStringLiteral("a"));
        worker->saveImage(matrix, QStringLiteral("b"));
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("a.png")));
        const auto messages = reports();
        // Two saves and one message, which names a.png, the first of them.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].kind, QStringLiteral("error"));
        EXPECT_EQ(messages[0].texts[0], QStringLiteral("Image file not written"));
        const QString description = messages[0].texts[1];
        EXPECT_TRUE(description.startsWith(QStringLiteral("The image file \"%1a.png\" could not be written: the image "
                                                          "encoder could not be loaded: ")
                                               .arg(folder)))
            << description.toStdString();
        EXPECT_TRUE(description.contains(each.reason)) << description.toStdString();
    }
}

// Whoever links the saver finds the module by an absolute path, so that
// neither the caller's run path (which the sanitizer's dlopen hides) nor the
// working folder decides.
TEST(ImageEncoderModule, IsFoundBesideTheProgramWithoutTheLinkersSearch)
{
    QStringList candidates = CQmdImageEncoderModule::candidates();
    // last() and removeLast() below need a list that is not empty.
    ASSERT_FALSE(candidates.isEmpty());
    // The bare name comes last and leaves the search to the system's loader. It is removed
    // afterwards, so that the rest of the test has to succeed with absolute paths alone.
    EXPECT_EQ(candidates.last(), QStringLiteral(QMD_IMAGE_ENCODER_LIBRARY));
    candidates.removeLast();
    for (const QString& candidate : candidates)
        EXPECT_TRUE(QFileInfo(candidate).isAbsolute()) << candidate.toStdString();
    EXPECT_TRUE(candidates.contains(QDir(QCoreApplication::applicationDirPath())
                                        .absoluteFilePath(QStringLiteral(QMD_IMAGE_ENCODER_LIBRARY))));
    const QString before = QDir::currentPath();
    // From the root folder a relative path would no longer lead to the module.
    ASSERT_TRUE(QDir::setCurrent(QDir::rootPath()));
    const CQmdImageEncoderModule module = CQmdImageEncoderModule::open(candidates);
    // The working folder belongs to the whole process, so it is restored before the result is
    // checked.
    QDir::setCurrent(before);
    EXPECT_NE(module.encode, nullptr) << module.loadError.toStdString();
}

// A real disk that fills up: a 2 MB tmpfs, which only root may mount.
TEST_F(ImageSaver, RealSmallDiskRefusesWhatDoesNotFitAndThenIsFull)
{
    const std::string mountPoint = temporary.file("disk");
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(mountPoint)));
    // Without the right to mount, the test is skipped and does not fail; the tests with a storage
    // probe cover the same reports.
    if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "a tmpfs cannot be mounted here (" << std::strerror(errno) << "); the storage seam covers it";
    // Releases the mount on every way out of the test, also after a failed assertion. It runs
    // before the fixture removes the temporary folder in which the disk is mounted.
    struct Unmount
    {
        std::string path;
        // MNT_DETACH takes the mount out of the folder tree at once, even if a file on it is still
        // open.
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{mountPoint};
    const QString disk = QString::fromStdString(mountPoint) + QLatin1Char('/');

    // Noise does not compress: about 1 MB as PNG.
    const QmdSim::Image image = QmdSim::makeImage(QmdSim::Pattern::Noise, 512, 2048, 5);
    const cv::Mat matrix(512, 2048, CV_8UC1, const_cast<std::uint8_t*>(image.pixels.data()));
    // 1200 of the 2048 KB are taken, which leaves about 848. The image has 512 x 2048 = 1048576
    // pixels of one byte and does not shrink, so it cannot fit, though the disk is still about 40
    // percent free.
    ASSERT_TRUE(TestSupport::writeFile(mountPoint + "/filler", std::string(1200 * 1024, 'f')));
    auto worker = saver(QStringLiteral("png"), 6, disk);
    worker->saveImage(matrix, QStringLiteral("big"));
    auto messages = reports();
    ASSERT_GE(messages.size(), 1);
    EXPECT_EQ(messages.last().texts[0], QStringLiteral("Unsufficient storage space"));
    // The file must not even be started, as a torn image would also use up the remaining space.
    EXPECT_FALSE(QFileInfo::exists(disk + QStringLiteral("big.png")));

    // Fill the rest.
    {
        // The block closes the file before the next save.
        QFile rest(disk + QStringLiteral("rest"));
        ASSERT_TRUE(rest.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'r');
        // QFile buffers small writes, so write() alone would go on succeeding; flush() passes each
        // block to the disk and reports when it is full.
        while (rest.write(block) == block.size() && rest.flush()) {
        }
    }
    // The same saver is used without a reset. A full disk is a different problem from an image
    // that does not fit, so it is reported although the other one already was.
    worker->saveImage(matrix, QStringLiteral("big"));
    messages = reports();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].texts[0], QStringLiteral("Disk full"));
}

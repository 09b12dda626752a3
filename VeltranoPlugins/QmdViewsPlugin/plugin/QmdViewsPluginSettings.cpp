// The plug-in's own settings file below the documents folder.
#include "VeltranoPlugins/QmdViewsPlugin/plugin/QmdViewsPlugin.h"

#include "VeltranoPlugins/QmdViewsPlugin/messages/PluginMessageHandler.h"

#include "TLV_Common/options/ApplicationOptions.h"

#include <QDir>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QSettings>
#include <QThread>

namespace {

// These names are the sections of the ini file. loadSettings() and saveSettings() have to open the
// same ones, or a saved value is not found again and its default returns.
const QString UdpGroup = QStringLiteral("UDPConnection");
const QString SettingsGroup = QStringLiteral("Settings");
const QString MeasuredDataGroup = QStringLiteral("MeasuredDataView");

// A hand-written character is read as text: a text of one character is that
// character, anything else goes through QVariant's conversion.
QChar characterOf(const QVariant& value)
{
    // A value from the ini file arrives as text, while the default that loadSettings() passes in
    // is a character already. Both kinds come through here; the text ";" gives the semicolon.
    if (value.userType() == QMetaType::QString && value.toString().size() == 1)
        return value.toString().at(0);
    return value.toChar();
}

} // namespace

QString CQmdViewsPlugin::getSettingsFilePath()
{
    // getDocumentsPath() ends with a separator, so "Config" can be appended directly: /d/ becomes
    // /d/Config/QmdPlugins.ini.
    return getDocumentsPath() + QStringLiteral("Config") + QDir::separator() + QStringLiteral("QmdPlugins.ini");
}

// Asking for the path also creates the folder, with any missing parents. loadSettings() calls this
// to build a default argument, which is evaluated even when the ini file names another folder.
QString CQmdViewsPlugin::getImagesPath()
{
    const QString path = getDocumentsPath() + QStringLiteral("QmdImages") + QDir::separator();
    if (!QDir(path).exists())
        QDir().mkpath(path);
    return path;
}

// The host's own addresses in the device network. The host name resolves to
// a loopback address on many systems, so the interfaces are asked instead.
QString CQmdViewsPlugin::defaultLocalIpAddress() const
{
    // The first match wins, so on a host with several such addresses the order of the interfaces
    // decides.
    for (const QHostAddress& address : QNetworkInterface::allAddresses()) {
        if (address.isLoopback() || address.isMulticast() || address.isNull())
            continue;
        const QString text = address.toString();
        if (text.startsWith(QLatin1String("10.")))
            return text;
    }
    // An empty text means that no interface has such an address; loadSettings() then takes the
    // empty text as its default.
    return QString();
}

// Reads each value with a fallback for a missing key. That fallback is the member's present value,
// except for the two IP addresses and the image path, which have defaults of their own.
void CQmdViewsPlugin::loadSettings()
{
    const QString filePath = getSettingsFilePath();
    QSettings settings(filePath, QSettings::IniFormat);
    // Has to match the codec in saveSettings() and be set before the first value is read, or paths
    // with non-ASCII characters come back altered.
    settings.setIniCodec("UTF-8");

    settings.beginGroup(UdpGroup);
    m_LocalIpAddress = settings.value(QStringLiteral("LocalIpAddress"), defaultLocalIpAddress()).toString();
    m_LocalIpPort = quint16(settings.value(QStringLiteral("LocalIpPort"), m_LocalIpPort).toUInt());
    m_QmdDataIpAddress = settings.value(QStringLiteral("QmdDataIpAddress"), QStringLiteral("10.0.0.5")).toString();
    m_QmdDataIpPort = quint16(settings.value(QStringLiteral("QmdDataIpPort"), m_QmdDataIpPort).toUInt());
    settings.endGroup();

    settings.beginGroup(SettingsGroup);
    const int threads = int(settings.value(QStringLiteral("imageDecoderThreads"), m_ImageDecoderThreads).toUInt());
    // Limits the count to the range from 1 to the number of threads the machine runs well. With 8
    // of those, 16 becomes 8 and 0 becomes 1. qMax is applied last, so the result is at least 1
    // whatever idealThreadCount() returns. A number too large for int turns negative in the cast
    // above and also ends as 1.
    m_ImageDecoderThreads = quint32(qMax(1, qMin(threads, QThread::idealThreadCount())));
    // saveSettings() does not write the two CSV characters, so they change only by editing the ini
    // file.
    m_CsvDelimiterChar = characterOf(settings.value(QStringLiteral("csvDelimiterChar"), m_CsvDelimiterChar));
    m_CsvDecimalChar = characterOf(settings.value(QStringLiteral("csvDecimalChar"), m_CsvDecimalChar));
    // With a comma for both, the values 1.5 and 2.5 would be exported as 1,5,2,5 and the columns
    // could not be told apart. The clash is only reported; both characters stay as read.
    if (m_CsvDelimiterChar == m_CsvDecimalChar)
        CPluginMessageHandler::instance()->appendError(
            qmdCaller("loadSettings"), tr("CSV control chars are matching"),
            tr("The csvDelimiterChar and the csvDecimalChar must be different"),
            tr("Close Veltrano and change the csvDelimiterChar and csvDecimalChar settings in the QmdPlugins.ini "
               "to be different. Then restart Veltrano again."));
    setFitToWindow(settings.value(QStringLiteral("fitImageToWindow"), m_FitImageToWindow).toBool());
    setShowStatus(settings.value(QStringLiteral("showState"), m_ShowState).toBool());
    setSaveImages(settings.value(QStringLiteral("saveImages"), m_SaveImages).toBool());
    m_ImageFilePath = settings.value(QStringLiteral("imageFilePath"), getImagesPath()).toString();
    // CQmdImageSaver appends the file name directly to its folder, so /d/img has to become
    // /d/img/. An empty path stays empty, since a lone separator would name the root folder.
    if (!m_ImageFilePath.isEmpty() && !m_ImageFilePath.endsWith(QLatin1Char('/'))
        && !m_ImageFilePath.endsWith(QDir::separator()))
        m_ImageFilePath += QDir::separator();
    m_ImageFileBaseName = settings.value(QStringLiteral("imageFileBaseName"), m_ImageFileBaseName).toString();
    m_ImageFileExtension = settings.value(QStringLiteral("imageFileExtension"), m_ImageFileExtension).toString();
    // Not limited here; the constructor of CQmdImageSaver brings the number of digits into the
    // range 0 to 19.
    m_ImageFileDigits = settings.value(QStringLiteral("imageFileDigits"), m_ImageFileDigits).toInt();
    setImageHorizontalFlip(settings.value(QStringLiteral("imageHorizontalFlip"), m_ImageHorizontalFlip).toBool());
    setImageVerticalFlip(settings.value(QStringLiteral("imageVerticalFlip"), m_ImageVerticalFlip).toBool());
    setImageRotation(settings.value(QStringLiteral("imageRotation"), m_ImageRotation).toInt());
    settings.endGroup();

    settings.beginGroup(MeasuredDataGroup);
    m_MaximumSampleCount = settings.value(QStringLiteral("maximumSampleCount"), m_MaximumSampleCount).toUInt();
    settings.endGroup();
    // The text is chosen while the value is still the one from the file. After qBound() below it
    // could no longer be told which limit was broken.
    const QString description =
        m_MaximumSampleCount < m_MinimumSampleCount
            ? tr("The value of the maximumSampleCount setting in the [MeasuredDataView] section of the file \"%1\" "
                 "exceeds the allowed range. It was increased to the minimum possible value, which is %2.")
            : tr("The value of the maximumSampleCount setting in the [MeasuredDataView] section of the file \"%1\" "
                 "exceeds the allowed range. It was truncated to the maximum possible value, which is %2.");
    if (m_MaximumSampleCount < m_MinimumSampleCount || m_MaximumSampleCount > m_MaximumSampleCountLimit) {
        // The value moves to the nearer limit, and the message names the value now in use, not the
        // one that was read.
        m_MaximumSampleCount = qBound(m_MinimumSampleCount, m_MaximumSampleCount, m_MaximumSampleCountLimit);
        CPluginMessageHandler::instance()->appendInformation(
            qmdCaller("loadSettings"), tr("Maximum sample count out of specification"),
            description.arg(filePath).arg(m_MaximumSampleCount));
    }
}

void CQmdViewsPlugin::saveSettings()
{
    const QString filePath = getSettingsFilePath();
    // The folder comes first, so that it exists when the file is prepared and written.
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    TLV_Common::keepSettingsFilePrivate(filePath);
    QSettings settings(filePath, QSettings::IniFormat);
    settings.setIniCodec("UTF-8");

    settings.beginGroup(UdpGroup);
    settings.setValue(QStringLiteral("LocalIpAddress"), m_LocalIpAddress);
    settings.setValue(QStringLiteral("LocalIpPort"), int(m_LocalIpPort));
    settings.setValue(QStringLiteral("QmdDataIpAddress"), m_QmdDataIpAddress);
    settings.setValue(QStringLiteral("QmdDataIpPort"), int(m_QmdDataIpPort));
    settings.endGroup();

    settings.beginGroup(SettingsGroup);
    settings.setValue(QStringLiteral("imageDecoderThreads"), m_ImageDecoderThreads);
    settings.setValue(QStringLiteral("fitImageToWindow"), m_FitImageToWindow);
    settings.setValue(QStringLiteral("showState"), m_ShowState);
    settings.setValue(QStringLiteral("saveImages"), m_SaveImages);
    settings.setValue(QStringLiteral("imageFilePath"), m_ImageFilePath);
    settings.setValue(QStringLiteral("imageFileBaseName"), m_ImageFileBaseName);
    settings.setValue(QStringLiteral("imageFileExtension"), m_ImageFileExtension);
    settings.setValue(QStringLiteral("imageFileDigits"), m_ImageFileDigits);
    settings.setValue(QStringLiteral("imageHorizontalFlip"), m_ImageHorizontalFlip);
    settings.setValue(QStringLiteral("imageVerticalFlip"), m_ImageVerticalFlip);
    settings.setValue(QStringLiteral("imageRotation"), m_ImageRotation);
    settings.endGroup();

    settings.beginGroup(MeasuredDataGroup);
    settings.setValue(QStringLiteral("maximumSampleCount"), m_MaximumSampleCount);
    settings.endGroup();

    // Writes now instead of in the destructor of QSettings. Only then does status() below tell
    // whether the file could be written.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        CPluginMessageHandler::instance()->appendWarning(
            qmdCaller("saveSettings"), tr("Settings not saved"),
            tr("The settings of the plugin could not be written to the file \"%1\".").arg(filePath),
            tr("Make sure that the folder of the file exists and that the file can be written."));
}

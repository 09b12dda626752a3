#include "QorWidgets/vectorfiles/RawLinesHelper.h"

#include "TLV_Common/activities/ActivityGuard.h"
#include "TLV_Common/activities/BackgroundActivity.h"
#include "TLV_Common/filetypes/FileTypeManager.h"
#include "TLV_Common/filetypes/FileTypes.h"
#include "QorWidgets/vectorfiles/PylFromCsv.h"
#include "QorWidgets/vectorfiles/dxf/PylFromDxf.h"
#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"
#include "QorWidgets/vectorfiles/svg/PylFromSvg.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>
#include <utility>

CRawLinesHelper::CRawLinesHelper() = default;
CRawLinesHelper::~CRawLinesHelper() = default;

int CRawLinesHelper::controllerByteOrder()
{
    return 4321;
}

void CRawLinesHelper::swapWords(int byteOrder, QByteArray& data)
{
    if (byteOrder != 4321)
        return;
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    char* bytes = data.data(); // detaches from shared copies
    // Whole words only: an odd last byte has no partner to swap with.
    for (int i = 0; i + 1 < data.size(); i += 2)
        std::swap(bytes[i], bytes[i + 1]);
}

void CRawLinesHelper::convertToControllerEndianess(int byteOrder, QByteArray& data)
{
    swapWords(byteOrder, data);
}

void CRawLinesHelper::convertFromControllerEndianess(int byteOrder, QByteArray& data)
{
    swapWords(byteOrder, data);
}

void CRawLinesHelper::convertFromByteArrayToUint16Vector(QByteArray& data, std::vector<unsigned short>& words)
{
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    words.assign(size_t((data.size() + 1) / 2), 0);
    if (!data.isEmpty())
        std::memcpy(words.data(), data.constData(), size_t(data.size()));
}

void CRawLinesHelper::convertFromUint16VectorToByteArray(std::vector<unsigned short>& words, QByteArray& data)
{
    TLV_Common::CActivityGuard busy(TLV_Common::CBackgroundActivity::instance());
    data.resize(int(words.size() * 2));
    if (!words.empty())
        std::memcpy(data.data(), words.data(), words.size() * 2);
}

bool CRawLinesHelper::isValidPylData(const QByteArray& data)
{
    if (data.size() < 2)
        return false;
    unsigned short first = 0;
    std::memcpy(&first, data.constData(), 2);
    switch (first) {
    case 0x0F81:
    case 0x240A:
    case 0x5416:
    case 0x541A:
    case 0x7426:
    case 0x742A:
    case 0xD426:
        return true;
    default:
        return false;
    }
}

bool CRawLinesHelper::importRawlinesFromVectorGraphicsFile(const QString& fileName, double flatness,
                                                           QByteArray& data, QStringList& messages,
                                                           QString& formatName)
{
    using namespace TLV_Common;
    CActivityGuard busy(CBackgroundActivity::instance());
    if (QCoreApplication::instance())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);

    const QString extension = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
    CFileTypeManager fileTypes(nullptr);
    auto read = [&](auto& reader, bool setFlatness, auto convert, const char* name) {
        if (setFlatness)
            reader.setFlatness(float(flatness));
        const bool result = (reader.*convert)(fileName, data);
        formatName = QString::fromLatin1(name);
        messages = reader.getMessages();
        return result;
    };
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupSvg)) {
        CPylFromSvg reader(1234, nullptr);
        return read(reader, true, &CPylFromSvg::convertFile, "SVG");
    }
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupCsv)) {
        CPylFromCsv reader(1234, nullptr);
        return read(reader, false, &CPylFromCsv::convert, "CSV");
    }
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupDxf)) {
        CPylFromDxf reader(1234, nullptr);
        return read(reader, true, &CPylFromDxf::convertFile, "DXF");
    }
    if (fileTypes.hasFileExtensionOfGroup(extension, FileGroupHpgl)) {
        CPylFromPlt reader(1234, nullptr);
        return read(reader, true, &CPylFromPlt::convertFile, "HPGL");
    }
    return true;
}

// The correction files a user loads into the distortion wizard: the
// extrapolation data (Zed) file, the grid CSV file, the pincushion test-mark
// (PTV) text and the controller's measurement section texts. The first byte
// picks the reader, the rest is the file. A file is read or refused; a read
// grid keeps its bounds, and what is written again reads back the same.
#include "FuzzCheck.h"

#include "Veltrano3/wizard/ImproveGrid.h"
#include "Veltrano3/wizard/MeasureTextSections.h"
#include "Veltrano3/wizard/TestmarkMeasureTableModel.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

void checkGrid(CImproveGrid::EReadResult result, const CImproveGrid& grid)
{
    if (result != CImproveGrid::EReadResult::Read)
        return;
    FUZZ_CHECK(CImproveGrid::isValidDimension(grid.dimension()));
    FUZZ_CHECK(grid.deltas().size() == grid.dimension() * grid.dimension());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool prepared = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    (void)prepared;
    if (size < 1)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QString cause;
    switch (data[0] % 4) {
    case 0: {
        CImproveGrid grid;
        const auto result = CImproveGrid::readZedText(bytes, grid, &cause);
        checkGrid(result, grid);
        // The round trip of a small grid; a large one costs the fuzzer much.
        if (result == CImproveGrid::EReadResult::Read && grid.dimension() <= 64) {
            CImproveGrid again;
            FUZZ_CHECK(CImproveGrid::readZedText(grid.toZedText(), again, &cause) == CImproveGrid::EReadResult::Read);
            FUZZ_CHECK(again.toZedText() == grid.toZedText());
        }
        break;
    }
    case 1: {
        const bool reverse = data[0] & 4;
        CImproveGrid grid;
        const auto result = CImproveGrid::readCsvText(QString::fromUtf8(bytes), reverse, grid, &cause);
        checkGrid(result, grid);
        break;
    }
    case 2: {
        C2DTestmarkMeasureTableModel model;
        model.fromText(QString::fromUtf8(bytes));
        const QString written = model.toText();
        C2DTestmarkMeasureTableModel again;
        again.fromText(written);
        FUZZ_CHECK(again.toText() == written);
        break;
    }
    default: {
        const QString text = QString::fromUtf8(bytes);
        // The sections of the focus measurement, as its table reads them.
        const QStringList bodies = MeasureTextSections::sections(
            text, {{QStringLiteral("Common]"), QStringLiteral("Common]")},
                   {QStringLiteral("Length]"), QStringLiteral("Length]")},
                   {QStringLiteral("Angle"), QStringLiteral("Angle]")}});
        FUZZ_CHECK(bodies.size() == 3);
        int malformed = 0;
        for (const QString& body : bodies)
            MeasureTextSections::values(body, [&malformed] { ++malformed; });
        break;
    }
    }
    return 0;
}

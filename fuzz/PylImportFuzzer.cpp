// A PYL file from anywhere, loaded into a raw-lines job and exported again:
// its words are checked, read by the raw-lines model and written as SVG and
// CSV text without reading behind them.
#include "ImportFuzzing.h"

#include "QorWidgets/vectorfiles/PylToCsv.h"
#include "QorWidgets/vectorfiles/RawLinesHelper.h"
#include "QorWidgets/vectorfiles/svg/PylToSvg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ImportFuzzing::prepare();
    // The file's bytes in the controller's order, as the program reads them.
    const QByteArray file(reinterpret_cast<const char*>(data), int(size));
    const int order = CRawLinesHelper::controllerByteOrder();

    QByteArray host = file;
    CRawLinesHelper::convertFromControllerEndianess(order, host);
    if (CRawLinesHelper::isValidPylData(host) && host.size() % 2 == 0)
        ImportFuzzing::checkWords(host);

    CPylToSvg svg(order, nullptr);
    QByteArray svgText;
    svg.convertData(file, svgText);
    CPylToCsv csv(order, nullptr);
    csv.toCsv(file);
    return 0;
}

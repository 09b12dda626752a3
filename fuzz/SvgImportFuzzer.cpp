// An SVG file from anywhere, imported into a raw-lines job: it is read or
// refused, and a refused import leaves the caller's data as it was.
#include "ImportFuzzing.h"

#include "QorWidgets/vectorfiles/svg/PylFromSvg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = ImportFuzzing::inputFile("svg", data, size);
    CPylFromSvg reader(1234, nullptr);
    QByteArray words("untouched");
    if (!reader.convertFile(file, words)) {
        FUZZ_CHECK(words == "untouched");
        return 0;
    }
    ImportFuzzing::checkWords(words);
    return 0;
}

// A CSV raw-lines file from anywhere, imported into a raw-lines job.
#include "ImportFuzzing.h"

#include "QorWidgets/vectorfiles/PylFromCsv.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = ImportFuzzing::inputFile("csv", data, size);
    CPylFromCsv reader(1234, nullptr);
    QByteArray words;
    if (reader.convert(file, words))
        ImportFuzzing::checkWords(words);
    return 0;
}

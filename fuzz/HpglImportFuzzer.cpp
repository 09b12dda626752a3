// An HPGL plot file from anywhere, imported into a raw-lines job.
#include "ImportFuzzing.h"

#include "QorWidgets/vectorfiles/hpgl/PylFromPlt.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = ImportFuzzing::inputFile("plt", data, size);
    CPylFromPlt reader(1234, nullptr);
    QByteArray words;
    if (reader.convertFile(file, words))
        ImportFuzzing::checkWords(words);
    return 0;
}

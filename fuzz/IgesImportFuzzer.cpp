// An IGES file from anywhere, imported into a raw-lines job: read within the
// reader's bounds (curve points, entities) or refused.
#include "ImportFuzzing.h"

#include "QorWidgets/vectorfiles/iges/PylFromIgs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString file = ImportFuzzing::inputFile("igs", data, size);
    CPylFromIgs reader(1234, nullptr);
    QByteArray words;
    if (reader.convertFile(file, words))
        ImportFuzzing::checkWords(words);
    return 0;
}

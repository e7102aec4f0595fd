// The file-name facts and the name folding on random names.
#include "transcription/TextFolding.h"

#include <QString>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QString name = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const TextFolding::FileNameFacts facts = TextFolding::ParseFileName(name);
    (void)facts;
    const QString folded = TextFolding::ConvTo7BitASCII(name);
    if (folded.size() != name.size())
        __builtin_trap(); // folding never changes the length
    return 0;
}

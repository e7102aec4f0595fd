// The field splitter and the code-page conversion on one random line.
#include "transcription/TranscriptionReader.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 2)
        return 0;
    const int codePages[] = {0, 1250, 1252, 850, 65001, 437, 1200, 12345};
    // The first byte only picks the code page and is not part of the line: 10 % 8 = 2 takes 1252.
    // The size check above guarantees that byte plus at least one of text.
    const int codePage = codePages[data[0] % 8];
    const QByteArray raw(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString line = TranscriptionReader::ConvToAnsi(raw, codePage);
    const TranscriptionReader::Fields f = TranscriptionReader::SplitFields(line, 1, nullptr);
    for (int n = 0; n <= 21; ++n)
        (void)f.F(n).size();
    return 0;
}

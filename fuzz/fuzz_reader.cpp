// The transcription reader on random bytes, with every warning answered one way or the other. The
// bytes are read from memory, through the reader's entry point for a device: the same reading as
// from a file (tests/transcription/tst_reader checks it), without writing a file for every input.
#include "platform/ScriptedPrompt.h"
#include "presentation/PageTitle.h"
#include "transcription/TranscriptionReader.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte picks how the questions are answered: always the default, always OK or Yes,
    // or in turn from its bits.
    const uint8_t policy = data[0];
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer device(&bytes);
    if (!device.open(QIODevice::ReadOnly))
        return 0;
    ScriptedPrompt prompt;
    int asked = 0;
    prompt.fallback = [&](const ScriptedPrompt::Asked &a) {
        const bool yes = policy < 85 ? false : policy < 170 ? true : ((policy >> (asked++ % 8)) & 1);
        if (!yes)
            return a.defaultAnswer;
        switch (a.buttons) {
        case Prompt::Buttons::YesNo:
        case Prompt::Buttons::YesNoCancel:
            return Prompt::Answer::Yes;
        default:
            return Prompt::Answer::Ok;
        }
    };
    auto m = std::make_unique<Transcription>();
    // The path only names the file in the messages.
    TranscriptionReader::ReadTranscription(*m, device, QStringLiteral("/fuzz/1866B3-0244.SCA"), prompt,
                                           PageTitle);
    return 0;
}

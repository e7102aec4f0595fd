// The transcription reader on random bytes, with every warning answered one way or the other.
#include "FuzzSupport.h"

#include "platform/ScriptedPrompt.h"
#include "presentation/PageTitle.h"
#include "transcription/TranscriptionReader.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FuzzFile file;
    if (size == 0)
        return 0;
    // The first byte picks how the questions are answered: always the default, always OK or Yes,
    // or in turn from its bits.
    const uint8_t policy = data[0];
    const QString path = file.write(QStringLiteral("1866B3-0244.SCA"), data + 1, size - 1);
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
    TranscriptionReader::ReadTranscription(*m, path, prompt, PageTitle);
    return 0;
}

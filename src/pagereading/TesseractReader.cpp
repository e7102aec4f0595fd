#include "pagereading/TesseractReader.h"

#include "pagereading/FieldCompare.h"
#include "pagereading/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cmath>

#include <atomic>
#include <dlfcn.h>
#include <memory>
#include <mutex>

namespace TesseractReader {

namespace {

const char *whitelistOf(FieldKind kind) {
    switch (kind) {
    case FieldKind::Name:
        return "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz',-. ";
    case FieldKind::Digits:
        return "0123456789";
    case FieldKind::Volume:
        // With the letters a figure is often taken for, so that the recogniser need not force a
        // worn "1" into a digit (or drop it): they are read back as digits.
        return "0123456789abcdefghIVXLlO";
    case FieldKind::Code:
        return "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    case FieldKind::Date:
        // The figures and the letters of the months' abbreviations, and those they are taken for.
        return "0123456789ADFJMNOSaceglnoprtuvy ";
    }
    return "";
}

// Where the English model lies: TESSDATA_PREFIX (itself or its tessdata folder), else the engine's
// own place, which only the engine knows: empty then. Of the two, the one that holds the file, or
// that may not be searched (the file may be there); else the one named.
QString namedModelFolder() {
    const QString prefix = qEnvironmentVariable("TESSDATA_PREFIX");
    if (prefix.isEmpty())
        return QString();
    for (const QString &dir : {prefix, QDir(prefix).filePath(QStringLiteral("tessdata"))}) {
        const LanguageFile::State state = LanguageFile::look(dir, true).state;
        if (state != LanguageFile::State::Missing && state != LanguageFile::State::NoFolder)
            return dir;
    }
    return prefix;
}

// The engine writes lines of its own to standard error as it starts (four for a damaged language
// file, before ours) and at times as it reads. Its debug_file, one setting for the whole library,
// sends them nowhere; set once, before the first engine starts, since the engines on other threads
// read it.
void quietEngine() {
    static std::once_flag once;
    std::call_once(once, [] {
        tesseract::TessBaseAPI settings;
        settings.SetVariable("debug_file", "/dev/null");
    });
}

// Each engine reads on a thread of its own, and the engine's own worker threads would only contend
// with them (three times slower on a full page). The engine's thread library takes its thread limit
// from the environment when it is loaded, too late to set here; no parallel regions on the calling
// thread does the same, through the library the engine already loaded.
void singleThreadedEngine() {
    using SetLevels = void (*)(int);
    static const auto set = reinterpret_cast<SetLevels>(dlsym(RTLD_DEFAULT, "omp_set_max_active_levels"));
    if (set)
        set(0);
}

// The characters other than read that the recogniser weighed for the symbol at it, each with its
// weight as a share of the strongest's.
QVector<CharChoice> choicesOf(const tesseract::ResultIterator &it, const QString &read) {
    QVector<CharChoice> out;
    QVector<QPair<QString, float>> all;
    float top = 0;
    tesseract::ChoiceIterator choice(it);
    do {
        const char *text = choice.GetUTF8Text();
        if (!text)
            continue;
        all << qMakePair(QString::fromUtf8(text), choice.Confidence());
        top = std::max(top, choice.Confidence());
    } while (choice.Next());
    if (top <= 0)
        return out;
    for (const auto &[text, weight] : all)
        if (text.size() == 1 && text != read && weight > 0)
            out << CharChoice{text[0], std::clamp(int(std::lround(100 * weight / top)), 0, 100)};
    return out;
}

// A field read with less confidence than this is read again.
const int unsure = 80;
// A reading in black and white that differs from the grey one is believed from this on.
const int verySure = 90;

// The least confidence of a reading's characters (the field's own where they have none).
int leastCharacter(const FieldText &t) {
    int least = 100;
    for (int i = 0; i < t.text.size(); ++i)
        if (!t.text[i].isSpace())
            least = std::min(least, i < t.characters.size() ? t.characters[i] : t.confidence);
    return least;
}

// The picture in black and white, parted halfway between its darkest pixel and white.
QImage blackAndWhite(const QImage &grey) {
    int darkest = 255;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *row = grey.constScanLine(y);
        darkest = std::min(darkest, int(*std::min_element(row, row + grey.width())));
    }
    const int half = (darkest + 255) / 2;
    QImage out(grey.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < grey.height(); ++y) {
        const uchar *src = grey.constScanLine(y);
        uchar *dst = out.scanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            dst[x] = src[x] < half ? 0 : 255;
    }
    return out;
}

// The picture with a margin of white paper round it.
QImage padded(const QImage &grey, int margin) {
    QImage out(grey.width() + 2 * margin, grey.height() + 2 * margin, QImage::Format_Grayscale8);
    out.fill(255);
    for (int y = 0; y < grey.height(); ++y)
        std::copy_n(grey.constScanLine(y), grey.width(), out.scanLine(y + margin) + margin);
    return out;
}

// The engines alive. The library keeps what they share (the word lists they read) after the last
// of them ends, until told to let it go: a few megabytes held on after every reading.
std::atomic<int> engines{0};

class Reader : public FieldReader {
public:
    Reader() { ++engines; }
    bool start() {
        quietEngine();
        singleThreadedEngine();
        // Names are not words of a dictionary: the engine is not to bend them towards one.
        std::vector<std::string> names{"load_system_dawg", "load_freq_dawg"};
        std::vector<std::string> values{"0", "0"};
        const QString folder = namedModelFolder();
        const QByteArray path = folder.toLocal8Bit();
        if (api_.Init(folder.isEmpty() ? nullptr : path.constData(), "eng", tesseract::OEM_LSTM_ONLY, nullptr,
                      0, &names, &values, false) != 0)
            return false;
        api_.SetPageSegMode(tesseract::PSM_SINGLE_LINE);
        return true;
    }

    FieldText read(const QImage &field, FieldKind kind) override { return readField(field, kind, true); }
    // The recogniser's search for the other characters is a tenth of its work on a field, and
    // changes nothing of what it reads.
    FieldText readText(const QImage &field, FieldKind kind) override { return readField(field, kind, false); }

    FieldText readField(const QImage &field, FieldKind kind, bool choices) {
        // The other characters the recogniser saw in each character's place, with how strongly: a
        // difference from the typing is only as sure as the character read is over the typed one.
        if (choices != choices_) {
            api_.SetVariable("lstm_choice_mode", choices ? "2" : "0");
            choices_ = choices;
        }
        FieldText out = readGrey(field, kind);
        out.choicesLeftOut = !choices;
        if (!choices)
            out.choices.clear();
        return out;
    }

    FieldText readGrey(const QImage &field, FieldKind kind) {
        const QImage grey = field.convertToFormat(QImage::Format_Grayscale8);
        if (grey.isNull() || grey.width() < 4 || grey.height() < 4)
            return FieldText{};
        api_.SetVariable("tessedit_char_whitelist", whitelistOf(kind));
        FieldText out = readAsIs(grey, kind);
        // Still unsure: grain, blur and pale ink leave grey edges that the engine reads as other
        // strokes; the field is read once more in black and white, parted halfway between its
        // darkest ink and the paper. That reading is surer of what it reads, rightly or not: it
        // stands when it reads what the grey did, or reads very surely.
        if (out.confidence < unsure) {
            FieldText sharp = readAsIs(blackAndWhite(grey), kind);
            const bool same =
                FieldCompare::normalised(sharp.text, kind) == FieldCompare::normalised(out.text, kind);
            if (sharp.confidence > out.confidence && (same || sharp.confidence >= verySure))
                out = std::move(sharp);
        }
        return out;
    }

    FieldText readAsIs(const QImage &grey, FieldKind kind) {
        FieldText out = readOnce(grey);
        // A field read unsurely (short fields are often missed whole, small print misread) is read
        // twice more, with more paper round it, as it is and a little smaller; the two readings are
        // believed when they agree with each other, and the surer of them kept if surer than the first.
        if (out.confidence < unsure) {
            FieldText again[2];
            for (int r = 0; r < 2; ++r)
                again[r] =
                    readOnce(padded(r == 0 ? grey
                                           : grey.scaled(std::max(4, grey.width() * 7 / 10),
                                                         std::max(4, grey.height() * 7 / 10),
                                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                                    std::max(4, grey.height() / 4)));
            const QString first = FieldCompare::normalised(again[0].text, kind);
            // A volume is two or three characters: the engine's belief in so short a word is low
            // even where it reads every character surely. Read alike all three times, its
            // characters' own confidences stand for it.
            if (kind == FieldKind::Volume && !first.isEmpty() &&
                first == FieldCompare::normalised(out.text, kind) &&
                first == FieldCompare::normalised(again[1].text, kind)) {
                const int least =
                    std::min({leastCharacter(out), leastCharacter(again[0]), leastCharacter(again[1])});
                if (least > out.confidence) {
                    out.confidence = least;
                    return out;
                }
            }
            if (!first.isEmpty() && first == FieldCompare::normalised(again[1].text, kind)) {
                FieldText &surer = again[0].confidence >= again[1].confidence ? again[0] : again[1];
                if (surer.confidence > out.confidence)
                    out = std::move(surer);
            }
        }
        if (kind == FieldKind::Volume && FieldCompare::normalised(out.text, kind).isEmpty())
            return smallerVolume(grey, std::move(out));
        return out;
    }

    // A volume of two sharp characters the engine often reads as nothing at the size the line was
    // enlarged to, and rightly a little smaller. Read at three smaller sizes, a reading two of them
    // agree on stands, as sure as its least sure character in either; only one of two characters or
    // more that starts with a figure: on blurred print the letters a figure is taken for ("Ld" for
    // "8e") come out alike too, and smaller print loses a volume's letter ("8" for "8e").
    FieldText smallerVolume(const QImage &grey, FieldText none) {
        const int shares[] = {80, 70, 60};
        FieldText read[3];
        for (int i = 0; i < 3; ++i) {
            const int w = grey.width() * shares[i] / 100, h = grey.height() * shares[i] / 100;
            if (w < 4 || h < 4)
                return none;
            read[i] = readOnce(grey.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        for (int i = 0; i < 3; ++i)
            for (int j = i + 1; j < 3; ++j)
                if (read[i].text.size() >= 2 && read[i].text == read[j].text && read[i].text[0].isDigit()) {
                    FieldText &surer = read[i].confidence >= read[j].confidence ? read[i] : read[j];
                    surer.confidence = std::min(leastCharacter(read[i]), leastCharacter(read[j]));
                    return std::move(surer);
                }
        return none;
    }

    FieldText readOnce(const QImage &grey) {
        FieldText out;
        api_.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
        api_.SetSourceResolution(300);
        if (api_.Recognize(nullptr) != 0) {
            api_.Clear();
            return out;
        }
        // The text character by character, each with its own confidence, words parted by a space.
        std::unique_ptr<tesseract::ResultIterator> it(api_.GetIterator());
        if (it && !it->Empty(tesseract::RIL_SYMBOL)) {
            bool first = true;
            do {
                if (!first && it->IsAtBeginningOf(tesseract::RIL_WORD)) {
                    out.text += QLatin1Char(' ');
                    out.characters << 100;
                    out.choices << QVector<CharChoice>();
                }
                std::unique_ptr<char[]> symbol(it->GetUTF8Text(tesseract::RIL_SYMBOL));
                if (!symbol)
                    continue;
                const int c = std::clamp(int(it->Confidence(tesseract::RIL_SYMBOL)), 0, 100);
                const QString read = QString::fromUtf8(symbol.get());
                const QVector<CharChoice> others = choices_ ? choicesOf(*it, read) : QVector<CharChoice>();
                for (const QChar ch : read) {
                    out.text += ch;
                    out.characters << c;
                    out.choices << others;
                }
                first = false;
            } while (it->Next(tesseract::RIL_SYMBOL));
        }
        out.confidence = out.text.isEmpty() ? 0 : std::max(0, api_.MeanTextConf());
        api_.Clear();
        return out;
    }

    // The folder the engine looked in for its language file, after start().
    QString folder() {
        const char *path = api_.GetDatapath();
        return path ? QFile::decodeName(path) : QString();
    }

    ~Reader() override {
        api_.End();
        if (--engines == 0)
            tesseract::TessBaseAPI::ClearPersistentCache(); // only what no engine holds
    }

private:
    tesseract::TessBaseAPI api_;
    bool choices_ = false; // lstm_choice_mode as set: the engine starts without them
};

} // namespace

bool available(QString *why) {
    Reader probe;
    if (probe.start())
        return true;
    if (why) {
        const QString named = namedModelFolder();
        *why = LanguageFile::whyNotStarted(named.isEmpty() ? LanguageFile::look(probe.folder(), false)
                                                           : LanguageFile::look(named, true));
    }
    return false;
}

FieldReaderFactory factory() {
    return []() -> std::unique_ptr<FieldReader> {
        auto r = std::make_unique<Reader>();
        if (!r->start())
            return nullptr;
        return r;
    };
}

} // namespace TesseractReader

/*
 * Reads a transcription file into the line table, header facts and counters of a Transcription,
 * asking or warning through a Prompt on the way. LineSource cuts the bytes into lines; each line
 * is converted, split into fields and then treated as header, comment or entry. Header lines
 * change how later lines are read: they set the code page for conversion and the period, from
 * which the first entry line settles the column layout. Once all lines are in, the page numbers
 * are collected, the scan's file name is compared with the header, and warnings are raised that
 * let the user give up.
 */
#include "transcription/TranscriptionReader.h"

#include "platform/CodePage.h"
#include "platform/Prompt.h"
#include "transcription/Numeric.h"
#include "transcription/TextFolding.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>

namespace TranscriptionReader {

namespace {

constexpr int ShownLength = 100;  // longer lines are shown cut, and count as very long unless "#"
constexpr int CommentLimit = 200; // longer than this is very long whatever it begins with
const QString More = QStringLiteral(" ... ...");

// Lines of a file, read in chunks so that a huge file or a huge line costs no more memory than
// the part of a line that the reader looks at.
class LineSource {
public:
    explicit LineSource(QIODevice &f) : file_(f) {}

    // The next line: its first KeepBytes bytes in head and its full length in bytes. False at the
    // end of the file or on a read error (see failed()).
    bool next(QByteArray &head, qint64 &length) {
        head.clear();
        length = 0;
        bool any = false;
        for (;;) {
            // The buffer is refilled only when used up. If nothing more comes, a last line without
            // a line ending is still delivered, while a file that ends in a line ending gives no
            // extra empty line.
            if (pos_ == buf_.size()) {
                if (!fill())
                    return any;
            }
            // The flag outlives a refill, so a CR at the end of one chunk and the LF at the start
            // of the next still make one line ending. A CR alone ends a line too.
            if (skipLf_) {
                skipLf_ = false;
                if (buf_[pos_] == '\n') {
                    ++pos_;
                    continue;
                }
            }
            any = true;
            const char *data = buf_.constData();
            const int size = static_cast<int>(buf_.size());
            int end = pos_;
            while (end < size && data[end] != '\r' && data[end] != '\n')
                ++end;
            // Once head is full nothing more is copied, but length goes on counting, so the caller
            // can tell how long the line really was.
            const int take = static_cast<int>(qMin<qint64>(end - pos_, KeepBytes - head.size()));
            if (take > 0)
                head.append(data + pos_, take);
            length += end - pos_;
            if (end < size) {
                skipLf_ = data[end] == '\r';
                pos_ = end + 1;
                return true;
            }
            pos_ = end;
        }
    }

    bool failed() const { return failed_; }

    // One byte more than CommentLimit, so a line of up to 200 bytes is held whole.
    static constexpr int KeepBytes = CommentLimit + 1;

private:
    bool fill() {
        buf_.resize(64 * 1024);
        const qint64 n = file_.read(buf_.data(), buf_.size());
        // The end of the file and an error both return false; only failed_ tells them apart.
        if (n < 0)
            failed_ = true;
        buf_.resize(n > 0 ? static_cast<int>(n) : 0);
        pos_ = 0;
        return n > 0;
    }

    QIODevice &file_;
    QByteArray buf_;
    int pos_ = 0;
    bool skipLf_ = false; // the last line ended in CR: a LF right after it belongs to it
    bool failed_ = false;
};

// Exactly w characters, cut or filled on the right, so that the joined blocks line up: width 6
// turns "12345678" into "123456".
QString pad(const QString &s, int w) {
    return s.left(w).leftJustified(w, QLatin1Char(' '));
}
// Exactly w characters, aligned right; a longer text keeps its end, so width 4 turns "12345" into
// "2345".
QString right(const QString &s, int w) {
    return s.size() >= w ? s.right(w) : s.rightJustified(w, QLatin1Char(' '));
}

bool hasQueryMark(const QString &line) {
    for (QChar c : line)
        if (c == QLatin1Char('*') || c == QLatin1Char('_') || c == QLatin1Char('?') ||
            c == QLatin1Char('{') || c == QLatin1Char('['))
            return true;
    return false;
}

QString shown(const QString &line) {
    return line.size() > ShownLength ? line.left(ShownLength) + More : line;
}

enum class Answer { Carry, Quit };

Answer warn(Prompt &prompt, const QString &path, const QString &warning) {
    const QString text = QStringLiteral("Suspect file ") + path + QLatin1Char('\r') + warning +
                         QStringLiteral("\r\rClick OK to carry on or CANCEL to quit");
    // Everything but OK counts as quitting, and Cancel is the default.
    return prompt.ask(text, Prompt::Buttons::OkCancel, Prompt::Answer::Cancel) == Prompt::Answer::Ok
               ? Answer::Carry
               : Answer::Quit;
}

// Header lines: the year-tag group's first line sets the period, a second one makes it unknown.
// "Line 7", or "Lines 3, 9 and 12", at most ten numbers and then how many more.
QString lineNumbersText(const QList<int> &lines) {
    constexpr int Shown = 10;
    QStringList numbers;
    for (int k = 0; k < lines.size() && k < Shown; ++k)
        numbers << QString::number(lines[k]);
    QString text = lines.size() == 1 ? QStringLiteral("Line ") : QStringLiteral("Lines ");
    // Eleven lines give the first ten numbers and then "and 1 more".
    if (lines.size() > Shown)
        return text + numbers.join(QStringLiteral(", ")) +
               QStringLiteral(" and %1 more").arg(lines.size() - Shown);
    // An empty list comes this way too, because the warning's text is built whether or not it is
    // raised.
    if (numbers.size() <= 1)
        return text + numbers.join(QString());
    const QString last = numbers.takeLast();
    return text + numbers.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// Which header lines one read has met. If info, page and year are all still false at the end, a
// warning follows; year also tells the first year tag from a repeated one.
struct HeaderState {
    bool info = false;
    bool page = false;
    bool year = false;
    bool utf8Mark = false; // the file starts with UTF-8's byte-order mark: it is UTF-8 whatever +INFO says
};

// Takes over the facts of one header line. It runs as the lines come in, so a fact holds only for
// the lines after it.
void applyHeader(Transcription &m, const Fields &f, HeaderState &seen) {
    const QString tag = f.F(1).toUpper();
    if (tag == QLatin1String("+INFO")) {
        seen.info = true;
        // Only the first four letters count, in either case, so "Births" and "BIRTH" both give B.
        const QString ev = f.F(5).left(4).toUpper();
        m.IndexEvent = ev == QLatin1String("BIRT")   ? QStringLiteral("B")
                       : ev == QLatin1String("MARR") ? QStringLiteral("M")
                       : ev == QLatin1String("DEAT") ? QStringLiteral("D")
                                                     : QStringLiteral("?");
        const QString cp = f.F(6);
        double v = 0;
        if (cp.left(2).compare(QLatin1String("cp"), Qt::CaseInsensitive) == 0 &&
            Numeric::parse(cp.mid(2), v)) {
            const double r = Numeric::roundEven(v);
            // "cp1252" gives 1252. An unusable number leaves the code page as it was, and a
            // byte-order mark found earlier takes precedence.
            if (r >= 1 && r <= 32767 && CodePage::isValid(static_cast<int>(r)) && !seen.utf8Mark)
                m.CodePage = static_cast<qint32>(r);
        }
    } else if (tag == QLatin1String("+PAGE")) {
        seen.page = true;
    } else if (tag == QLatin1String("+S") || tag == QLatin1String("+F") || tag == QLatin1String("+M") ||
               tag == QLatin1String("+B") || tag == QLatin1String("+U")) {
        // From the second year tag on, the period is ambiguous and is marked unknown.
        if (seen.year) {
            m.IndexYear = -1;
            m.IndexQuarter = -1;
            return;
        }
        seen.year = true;
        double v = 0;
        m.IndexYear = -1;
        if (Numeric::parse(f.F(2), v)) {
            const double r = Numeric::roundEven(v);
            if (r >= 1837 && r <= 2000)
                m.IndexYear = static_cast<qint16>(r);
        }
        const QString q = f.F(3).left(3).toUpper();
        // An empty quarter field means an annual index (0); text that names none of the four
        // quarters means unknown (-1).
        m.IndexQuarter = q == QLatin1String("MAR")   ? 1
                         : q == QLatin1String("JUN") ? 2
                         : q == QLatin1String("SEP") ? 3
                         : q == QLatin1String("DEC") ? 4
                         : f.F(3).isEmpty()          ? 0
                                                     : -1;
        // A missing quarter makes an annual index only from 1984 on.
        m.AnnualIndex = m.IndexYear >= 1984 && m.IndexQuarter == 0;
    }
}

// The first entry line settles which columns the entries carry.
void settleLayout(Transcription &m, const Fields &f, Prompt &prompt) {
    // Depends on event, year and quarter, so the header lines have to come before the first entry.
    // For births the third column starts in the third quarter of 1911: June 1911 has none,
    // September 1911 has one.
    const QString &ev = m.IndexEvent;
    const int y = m.IndexYear;
    if (ev == QLatin1String("D")) {
        m.HasThirdCol = true;
        m.Fmt1993BD = y >= 1993;
    } else if (ev == QLatin1String("B")) {
        m.HasThirdCol = (y == 1911 && m.IndexQuarter >= 3) || y >= 1912;
        m.Fmt1993BD = y >= 1993;
    } else if (ev == QLatin1String("M")) {
        m.HasThirdCol = y >= 1912;
        m.Fmt1993M = y == 1993;
        m.Fmt1994M = y >= 1994;
    } else {
        // With no known event, a filled sixth field is taken as proof of a third column; the test
        // below then agrees and no question is asked.
        m.HasThirdCol = !f.F(6).isEmpty();
    }
    // True when header and line disagree: a third column is expected but field 6 is empty, or none
    // is expected and field 6 is filled. The user's answer then decides. It does not change the
    // Fmt flags, which storeEntry looks at first.
    if (f.F(6).isEmpty() == m.HasThirdCol) {
        const QString text = QStringLiteral("Is this a Death index or ...\r"
                                            "... a Birth index with mother's surname or ...\r"
                                            "... a Marriage index with wife's surname");
        m.HasThirdCol = prompt.ask(text, Prompt::Buttons::YesNo, Prompt::Answer::Yes) == Prompt::Answer::Yes;
    }
}

void storeEntry(const Transcription &m, const Fields &f, TransLine &t) {
    // The Fmt layouts must be tested before HasThirdCol, which is normally set for those years as
    // well. They leave Volume and PageRef empty and pack the remaining fields into one fixed-width
    // block, here 6 + 6 + 4 + 5 = 21 characters.
    if (m.Fmt1993BD) {
        t.ThirdCol = f.F(3);
        t.District = f.F(4);
        t.ExtraCols = pad(f.F(5), 6) + pad(f.F(6), 6) + pad(f.F(7), 4) + pad(f.F(8), 5);
    } else if (m.Fmt1993M) {
        t.ThirdCol = f.F(3);
        t.District = f.F(4);
        t.ExtraCols = pad(f.F(5), 5) + pad(f.F(6), 5) + right(f.F(7), 4);
    } else if (m.Fmt1994M) {
        t.ThirdCol = f.F(3);
        t.District = f.F(4);
        t.ExtraCols = pad(f.F(5), 4) + pad(f.F(6), 4) + pad(f.F(7), 5) + pad(f.F(8), 4) + pad(f.F(9), 5);
    } else if (m.HasThirdCol && m.AnnualIndex) {
        t.ThirdCol = f.F(3);
        t.District = f.F(4);
        t.Volume = f.F(6);
        t.PageRef = f.F(7);
        t.ExtraCols = f.F(5);
    } else if (m.HasThirdCol) {
        t.ThirdCol = f.F(3);
        t.District = f.F(4);
        t.Volume = f.F(5);
        t.PageRef = f.F(6);
    } else {
        t.District = f.F(3);
        t.Volume = f.F(4);
        t.PageRef = f.F(5);
    }
}

// Page numbers of the +PAGE lines up to the last entry line. The line is split again, so a quote
// left open in it is reported once more.
void collectPages(Transcription &m, int lastEntryLine, Prompt &prompt) {
    // With no entries lastEntryLine is 0 and no page is collected; a +PAGE line after the last
    // entry does not count either.
    for (int n = 1; n <= lastEntryLine; ++n) {
        const TransLine &t = m.lines[n];
        if (t.Surname != QLatin1String("+PAGE"))
            continue;
        const Fields f = SplitFields(t.LineText, n, &prompt);
        double v = 0;
        // A page that is empty, not a number or above 9999 is passed over, as is any after the
        // thirtieth: both lists have room for 1..MaxPages.
        if (!f.F(2).isEmpty() && Numeric::parse(f.F(2), v) && v <= 9999 &&
            m.PageCount < Transcription::MaxPages) {
            ++m.PageCount;
            m.PageNo[m.PageCount] = Numeric::round16(v);
            m.PageLine[m.PageCount] = static_cast<qint16>(n);
        }
    }
}

// Passes every message on, and notes whether anything but a question was shown.
class NotingPrompt : public Prompt {
public:
    explicit NotingPrompt(Prompt &inner) : inner_(inner) {}
    Answer ask(const QString &text, Buttons buttons, Answer defaultAnswer, const QString &title) override {
        // A yes/no question, such as the one in settleLayout, is not a warning; the OK/Cancel
        // question of warn is.
        if (buttons != Buttons::YesNo)
            warned = true;
        return inner_.ask(text, buttons, defaultAnswer, title);
    }
    bool warned = false;

private:
    Prompt &inner_;
};

} // namespace

// Cuts a line at its commas into fields numbered from 1. Whatever follows field MaxFields is
// dropped, and overlong fields are shortened with "...".
Fields SplitFields(const QString &line, int lineNo, Prompt *prompt) {
    Fields out;
    QString rest = line;
    int k = 1;
    while (!rest.isEmpty() && k <= Transcription::MaxFields) {
        if (rest.startsWith(QLatin1Char('"'))) {
            const int q = rest.indexOf(QLatin1Char('"'), 1);
            if (q < 0) {
                // Without a closing quote the rest of the line, opening quote included, becomes
                // this field and no further fields are filled. A null prompt keeps this silent.
                if (prompt)
                    prompt->tell(QStringLiteral("Opening  \"  without a matching closing  \"  in line \r") +
                                 QString::number(lineNo) + QStringLiteral(" - ") + line);
                out.Fld[k] = rest;
                break;
            }
            const QString quoted = rest.mid(1, q - 1);
            out.Fld[k] = quoted.size() >= 50 ? quoted.left(48) + QStringLiteral("...") : quoted;
            // Skips the closing quote and the character after it, which is taken to be the comma:
            // in "Smith",John the quote is at 6 and the rest starts at 8.
            rest = rest.mid(q + 2);
        } else {
            const int c = rest.indexOf(QLatin1Char(','));
            if (c < 0) {
                out.Fld[k] = rest.size() <= 50 ? rest : rest.left(47) + QStringLiteral("...");
                break;
            }
            const QString field = rest.left(c);
            out.Fld[k] = field.size() >= 50 ? field.left(47) + QStringLiteral("...") : field;
            rest = rest.mid(c + 1);
        }
        ++k;
    }
    return out;
}

QString ConvToAnsi(const QByteArray &line, int codePage) {
    return CodePage::convert(line, codePage);
}

namespace {

// A pipe or a device: reading it may never end (/dev/zero), and opening a pipe waits for a writer.
// Only a regular file is read; a socket fails to open and says so.
bool neverEnds(const QString &path) {
    struct stat st;
    // stat looks at the path without opening it, so a pipe cannot block here. If it fails, the
    // answer is no and opening the file reports the error.
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    return S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode);
}

ReadResult readFrom(Transcription &m, QIODevice &file, const QString &path, Prompt &prompt,
                    const PageTitleFn &pageTitle);

// Refuses what cannot be read as a file, each case with its own message. The Transcription is not
// touched until readFrom starts, so after these refusals it still holds its earlier contents.
ReadResult read(Transcription &m, const QString &path, Prompt &prompt, const PageTitleFn &pageTitle) {
    ReadResult result;
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists()) {
        result.status = ReadResult::CannotOpen;
        result.error = QStringLiteral("The transcription file %1 does not exist.").arg(path);
        return result;
    }
    if (info.isDir()) {
        result.status = ReadResult::CannotOpen;
        result.error = QStringLiteral("%1 is a folder, not a transcription file.").arg(path);
        return result;
    }
    if (neverEnds(path)) {
        result.status = ReadResult::CannotOpen;
        result.error = QStringLiteral("%1 is a device or a pipe, not a transcription file.").arg(path);
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = ReadResult::CannotOpen;
        result.error = QStringLiteral("The transcription file %1 could not be opened: %2.")
                           .arg(path, file.errorString());
        return result;
    }
    return readFrom(m, file, path, prompt, pageTitle);
}

ReadResult readFrom(Transcription &m, QIODevice &file, const QString &path, Prompt &prompt,
                    const PageTitleFn &pageTitle) {
    ReadResult result;
    // Resets facts and counters only. Rows of an earlier reading stay in m.lines, so LineCount
    // marks which rows belong to this one. ScanFile is kept, as it is needed for the comparison
    // further down.
    m.IndexEvent = QStringLiteral("?");
    m.IndexYear = -1;
    m.IndexQuarter = -1;
    m.AnnualIndex = false;
    m.HasThirdCol = false;
    m.PageCount = 0;
    m.Fmt1993BD = m.Fmt1993M = m.Fmt1994M = false;
    m.LineCount = 0;
    m.EntryCount = 0;
    m.CodePage = 0;

    HeaderState seen;
    bool veryLongSeen = false;
    QList<int> veryLongLines; // their numbers, for the warning
    int lastEntryLine = 0;
    LineSource source(file);
    QByteArray raw;
    qint64 length = 0;
    while (source.next(raw, length)) {
        if (m.LineCount >= Transcription::MaxLines) {
            file.close();
            prompt.tell(QStringLiteral("You've exceeded the limit of ") +
                        QString::number(Transcription::MaxLines) + QStringLiteral(" records in the file ") +
                        path);
            result.status = ReadResult::OverLimit;
            return result;
        }
        if (m.LineCount == 0 && raw.startsWith("\xEF\xBB\xBF")) {
            // Some editors begin a UTF-8 file with a byte-order mark; it is no part of the first line.
            raw.remove(0, 3);
            length -= 3;
            m.CodePage = CodePage::Utf8;
            seen.utf8Mark = true;
        }
        // Every line takes a number, very long and blank ones included, so table rows match the
        // lines of the file.
        const int n = ++m.LineCount;
        TransLine t;
        const bool comment = raw.startsWith('#');
        // Lengths are in bytes as stored. At 150 bytes a comment is still read normally but an
        // entry is not; at 201 bytes both are very long. Such a line keeps only its shortened
        // text, with no fields and no entry number.
        if ((!comment && length > ShownLength) || length > CommentLimit) {
            t.LineText = CodePage::toDisplay(raw.left(ShownLength)) + More;
            veryLongSeen = true;
            veryLongLines.append(n);
            m.lines[n] = t;
            continue;
        }
        // Uses the code page known so far, so a +INFO line affects only the lines below it.
        const QString line = ConvToAnsi(raw, m.CodePage);
        t.HasQuery = hasQueryMark(line);
        t.LineText = shown(line);
        const Fields f = SplitFields(line, n, &prompt);
        t.Surname = f.F(1);
        if (t.Surname.startsWith(QLatin1Char('+'))) {
            applyHeader(m, f, seen);
        } else if (t.Surname.startsWith(QLatin1Char('#')) || line.isEmpty()) {
            // comment or blank: the first field only
        } else {
            // Has to run before storeEntry, which picks the columns by the flags set here. Later
            // entries follow the same layout.
            if (m.EntryCount == 0)
                settleLayout(m, f, prompt);
            if (t.Surname.isEmpty())
                t.Surname = QStringLiteral("(blank)");
            t.Forenames = f.F(2);
            storeEntry(m, f, t);
            t.EntryNo = ++m.EntryCount;
            t.LineJump = 1;
            lastEntryLine = n;
        }
        m.lines[n] = t;
    }
    // The loop ends in the same way at the end of the file and on a read error, so the error has
    // to be asked for.
    const bool readFailed = source.failed();
    file.close();
    if (readFailed) {
        result.status = ReadResult::CannotOpen;
        result.error =
            QStringLiteral("The transcription file %1 could not be read: %2.").arg(path, file.errorString());
        return result;
    }

    // Waits until the loop is over because it needs the last entry line, and comes before
    // pageTitle so that the title can use the page numbers.
    collectPages(m, lastEntryLine, prompt);

    const QString title = pageTitle ? pageTitle(m) : QString();
    result.caption = title.isEmpty() ? QStringLiteral("Scanproof") : QStringLiteral("Scanproof - ") + title;

    // Each fact is compared only when both sides know it. A quarter of 0, an annual index, is left
    // out as well.
    const TextFolding::FileNameFacts name = TextFolding::ParseFileName(m.ScanFile);
    QString list;
    if (name.year > 0 && m.IndexYear > 0 && name.year != m.IndexYear)
        list += QStringLiteral("Year, ");
    if (name.quarter > 0 && m.IndexQuarter > 0 && name.quarter != m.IndexQuarter)
        list += QStringLiteral("Quarter, ");
    if (!name.event.isEmpty() && m.IndexEvent != QLatin1String("?") && name.event != m.IndexEvent)
        list += QStringLiteral("BMorD, ");
    if (!list.isEmpty()) {
        prompt.tell(
            list.left(list.size() - 2) +
            QStringLiteral(" in graphics file name appears to be inconsistent with details in file header") +
            QStringLiteral("\nFile name     Year:") + QString::number(name.year) + QStringLiteral("  Qtr:") +
            QString::number(name.quarter) + QStringLiteral("  B,M or D:") + name.event +
            QStringLiteral("\nFile header  Year:") + QString::number(m.IndexYear) + QStringLiteral("  Qtr:") +
            QString::number(m.IndexQuarter) + QStringLiteral("  B,M or D:") + m.IndexEvent);
    }

    const struct {
        bool raised;
        QString text;
    } warnings[] = {
        {m.EntryCount == 0,
         QStringLiteral("Could not find any transcribed birth, marriage or death entries in the file")},
        {!seen.info && !seen.page && !seen.year,
         QStringLiteral("Could not find any +INFO/S/F/M/B/U/PAGE header lines in the file")},
        // Which lines they are, so the checker can find them: they are left out of the entries.
        {veryLongSeen, QStringLiteral("One or more very long lines in the file") + QLatin1Char('\r') +
                           lineNumbersText(veryLongLines)},
    };
    // The raised warnings are put one at a time, and the first refusal ends the reading as GaveUp
    // with m already filled.
    for (const auto &w : warnings) {
        if (!w.raised)
            continue;
        if (warn(prompt, path, w.text) == Answer::Quit) {
            result.status = ReadResult::GaveUp;
            return result;
        }
    }
    return result;
}

} // namespace

ReadResult ReadTranscription(Transcription &m, const QString &path, Prompt &prompt,
                             const PageTitleFn &pageTitle) {
    // All messages of the reading pass through this wrapper, so warned is also set correctly when
    // the reading fails or is given up.
    NotingPrompt noting(prompt);
    ReadResult result = read(m, path, noting, pageTitle);
    result.warned = noting.warned;
    return result;
}

// For a device that the caller has already opened: the checks on the path are skipped, path serves
// only in messages, and the device is closed when the reading ends.
ReadResult ReadTranscription(Transcription &m, QIODevice &device, const QString &path, Prompt &prompt,
                             const PageTitleFn &pageTitle) {
    NotingPrompt noting(prompt);
    ReadResult result = readFrom(m, device, path, noting, pageTitle);
    result.warned = noting.warned;
    return result;
}

} // namespace TranscriptionReader

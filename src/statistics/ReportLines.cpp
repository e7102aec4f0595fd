/*
 * Composes the statistics report as a flat list of text lines, some of them marked as headings.
 * The ComposeReport() that takes a layout runs the checks and passes their findings to the other
 * one, which writes the sections in a fixed order into a Composer, with runOf() picking one
 * check's findings at a time. The scope decides between the file header lines and a full listing
 * at the end. No time is read here: the caller adds PrintedLine() itself.
 */
#include "statistics/ReportLines.h"

#include "presentation/CheckTable.h"
#include "presentation/PageTitle.h"

#include <QStringList>

namespace {
const QLatin1String Indent2("  ");
const QLatin1String Indent4("    ");
const QLatin1String Indent8("        ");

// The findings of one check under its heading.
struct CheckRun {
    QString heading;
    QStringList results;
};

// Keeps the findings in their given order. A kind without a row in the check table gets an empty
// heading, and its results are still listed.
CheckRun runOf(const Findings &findings, CheckKinds::Kind kind) {
    CheckRun run;
    if (const CheckRow *row = FindCheck(kind))
        run.heading = row->heading;
    for (const Finding &f : findings)
        if (f.kind == kind)
            run.results << f.text;
    return run;
}

// Right-aligns n by keeping the last seven characters: 42 becomes five blanks and "42". Numbers up
// to 9999999 keep all their digits.
QString sevenWide(int n) {
    return (QStringLiteral("        ") + QString::number(n)).right(7);
}

// Gathers the report in out, one line per call; the flag in a ReportLine is true for headings.
class Composer {
public:
    void blank() { out << ReportLine{}; }
    void text(const QString &t) { out << ReportLine{t, false}; }
    void heading(const QString &t) { out << ReportLine{t, true}; }

    // Results under a heading of their own, or the heading and "None".
    void warningGroup(const CheckRun &run) {
        text(Indent2 + run.heading);
        if (run.results.isEmpty())
            text(Indent8 + QStringLiteral("None"));
        for (const QString &r : run.results)
            text(Indent4 + r);
        // Closes the group, so the next heading needs no blank of its own.
        blank();
    }

    QVector<ReportLine> out;
};
} // namespace

QVector<ReportLine> ComposeReport(const Transcription &m, const PeriodLayout &layout, ReportScope scope) {
    return ComposeReport(m, FindAll(m, layout), scope);
}

QVector<ReportLine> ComposeReport(const Transcription &m, const Findings &findings, ReportScope scope) {
    Composer c;

    c.blank();
    const QString title = PageTitle(m);
    c.heading(title.isEmpty() ? QStringLiteral("Scanproof Report")
                              : QStringLiteral("Scanproof Report for ") + title);
    c.blank();
    if (!m.ScanFile.isEmpty())
        c.text(QStringLiteral("    Graphics file: ") + m.ScanFile);
    c.text(QStringLiteral("    Transcription file: ") + m.TransFile);
    c.blank();
    c.text(Indent4 + QString::number(m.EntryCount) + QStringLiteral(" VRX entries in file, total of ") +
           QString::number(m.LineCount) + QStringLiteral(" lines in file"));
    c.blank();

    c.heading(QStringLiteral("Flagged VRX Records"));
    c.blank();
    const CheckRun flagged = runOf(findings, CheckKinds::FlaggedRecords);
    for (const QString &r : flagged.results)
        c.text(Indent4 + r);
    if (flagged.results.isEmpty())
        c.text(Indent8 + QStringLiteral("None"));
    c.blank();

    // Written only in this scope, because the full listing of the other one shows the header lines
    // anyway.
    if (scope == ReportScope::FileHeader) {
        c.heading(QStringLiteral("File Header"));
        c.blank();
        bool anyListed = false;
        bool afterListed = false; // the line before was a listed non-entry line
        for (int n = 1; n <= m.LineCount; ++n) {
            const TransLine &l = m.at(n);
            if (l.EntryNo <= 0) {
                c.text(sevenWide(n) + Indent2 + l.LineText);
                anyListed = afterListed = true;
            } else if (afterListed) {
                c.text(QStringLiteral("     .. VRX records .."));
                afterListed = false;
            }
        }
        // afterListed cannot answer this, since the first entry after a listed line resets it.
        if (!anyListed)
            c.text(QStringLiteral("    No header lines found"));
        c.blank();
    }

    c.heading(QStringLiteral("Queries"));
    c.blank();
    const CheckRun queries = runOf(findings, CheckKinds::Queries);
    for (const QString &r : queries.results)
        c.text(Indent4 + r);
    if (queries.results.isEmpty())
        c.text(Indent4 + QStringLiteral("None"));
    c.blank();

    c.heading(QStringLiteral("Warnings"));
    c.blank();
    // These findings stand directly under Warnings without a heading of their own, and nothing at
    // all is written when there are none.
    const CheckRun fileNames = runOf(findings, CheckKinds::FileNames);
    for (const QString &r : fileNames.results)
        c.text(Indent2 + r);
    if (!fileNames.results.isEmpty())
        c.blank();
    c.warningGroup(runOf(findings, CheckKinds::OutOfSequence));
    c.warningGroup(runOf(findings, CheckKinds::MissingSurnames));
    // Without a third column the group is left out altogether, rather than shown with "None".
    if (m.HasThirdCol)
        c.warningGroup(runOf(findings, CheckKinds::SuspectAge));

    // Lists each line of the file under its number, header lines included, not just the entries.
    if (scope == ReportScope::AllRecords) {
        c.heading(QStringLiteral("VRX Records"));
        c.blank();
        for (int n = 1; n <= m.LineCount; ++n)
            c.text(sevenWide(n) + Indent2 + m.at(n).LineText);
        c.blank();
    }
    return c.out;
}

ReportLine PrintedLine(const QString &dateTimeText) {
    return ReportLine{QStringLiteral("Printed ") + dateTimeText, false};
}

// Headings come out like any other line, and no line break follows the last one.
QString ReportPlainText(const QVector<ReportLine> &lines) {
    QStringList texts;
    texts.reserve(lines.size());
    for (const ReportLine &l : lines)
        texts << l.text;
    return texts.join(QLatin1Char('\n'));
}

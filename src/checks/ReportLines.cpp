/*
 * Lays out the report as a list of lines, each marked as heading or plain text. ComposeReport
 * writes a summary and then the sections in a fixed order, with the listing of lines before or
 * after the queries and warnings depending on the scope. Composer collects the lines and shares
 * the findings out among the checks by their kind. AppendSection lengthens a report already
 * composed, and ReportPlainText flattens one into a single string.
 */
#include "checks/ReportLines.h"

#include "checks/CheckTable.h"
#include "presentation/PageTitle.h"

#include <QStringList>

namespace {
const QLatin1String Indent2("  ");
const QLatin1String Indent4("    ");
const QLatin1String Indent8("        ");

QString sevenWide(int n) {
    // Pads with eight blanks and keeps the last seven characters: 42 comes out as five blanks and
    // "42". A number of more than seven digits would lose its leading ones.
    return (QStringLiteral("        ") + QString::number(n)).right(7);
}

class Composer {
public:
    void blank() { out << ReportLine{}; }
    void text(const QString &t) { out << ReportLine{t, false}; }
    void heading(const QString &t) { out << ReportLine{t, true}; }

    // The section's heading, then each check of it that applies, in the table's order.
    void section(CheckSection id, const Transcription &m, const Findings &findings) {
        const SectionRow &section = SectionOf(id);
        heading(section.heading);
        blank();
        for (const CheckRow &row : CheckTable()) {
            // A check that does not apply is left out with its heading, so the report does not say
            // "None" for something that was not looked for.
            if (row.section != id || !Applies(row, m))
                continue;
            QStringList results;
            // Matching by kind keeps the order within a check, whatever order the kinds have in
            // findings.
            for (const Finding &f : findings)
                if (f.kind == row.kind)
                    results << f.text;
            list(row, section, results);
        }
    }

    QVector<ReportLine> out;

private:
    void list(const CheckRow &row, const SectionRow &section, const QStringList &results) {
        switch (row.listing) {
        case Listing::Whole:
            for (const QString &r : results)
                text(Indent4 + r);
            // A check that fills its section has no heading of its own, so the words for an empty
            // result come from the section.
            if (results.isEmpty())
                text(section.none);
            blank();
            break;
        case Listing::Loose:
            for (const QString &r : results)
                text(Indent2 + r);
            // The blank line depends on there being results; otherwise an empty check would leave
            // a gap in the report.
            if (!results.isEmpty())
                blank();
            break;
        case Listing::Grouped:
            text(Indent2 + row.heading);
            if (results.isEmpty())
                text(Indent8 + QStringLiteral("None"));
            for (const QString &r : results)
                text(Indent4 + r);
            blank();
            break;
        }
    }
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

    c.section(CheckSection::Flagged, m, findings);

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
        if (!anyListed)
            c.text(QStringLiteral("    No header lines found"));
        c.blank();
    }

    c.section(CheckSection::Queries, m, findings);
    c.section(CheckSection::Warnings, m, findings);

    if (scope == ReportScope::AllRecords) {
        c.heading(QStringLiteral("VRX Records"));
        c.blank();
        for (int n = 1; n <= m.LineCount; ++n)
            c.text(sevenWide(n) + Indent2 + m.at(n).LineText);
        c.blank();
    }
    return c.out;
}

// An empty report first gets a blank line, so that it opens as one from ComposeReport does.
void AppendSection(QVector<ReportLine> &report, const QString &heading, const QStringList &lines) {
    if (report.isEmpty())
        report << ReportLine{};
    report << ReportLine{heading, true} << ReportLine{};
    for (const QString &l : lines)
        report << ReportLine{l, false};
    report << ReportLine{};
}

ReportLine PrintedLine(const QString &dateTimeText) {
    return ReportLine{QStringLiteral("Printed ") + dateTimeText, false};
}

QString ReportPlainText(const QVector<ReportLine> &lines) {
    QStringList texts;
    texts.reserve(lines.size());
    for (const ReportLine &l : lines)
        texts << l.text;
    // The separator stands between lines only, so the text does not gain a newline after the last
    // one.
    return texts.join(QLatin1Char('\n'));
}

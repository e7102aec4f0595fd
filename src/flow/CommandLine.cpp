#include "flow/CommandLine.h"

#include "Version.h"

namespace {
// The scan's extensions: a scan given alone would be read as a transcription.
bool looksLikeScan(const QString &file) {
    static const char *const extensions[] = {".jpg", ".jpe", ".jpeg", ".gif", ".tif", ".tiff"};
    for (const char *e : extensions)
        if (file.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return true;
    return false;
}
} // namespace

CommandLine CommandLine::parse(const QStringList &arguments) {
    CommandLine c;
    bool check = false;
    bool pdf = false;
    bool optionsEnded = false;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (!optionsEnded && a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && (a == QLatin1String("--help") || a == QLatin1String("-h"))) {
            c.mode = Mode::Help;
            return c;
        } else if (!optionsEnded && (a == QLatin1String("--version") || a == QLatin1String("-v"))) {
            c.mode = Mode::Version;
            return c;
        } else if (!optionsEnded && a == QLatin1String("--check")) {
            check = true;
        } else if (!optionsEnded && a == QLatin1String("--pdf")) {
            pdf = true;
            if (i + 1 >= arguments.size()) {
                c.mode = Mode::Error;
                c.error = QStringLiteral("--pdf needs the name of the PDF file to write");
                return c;
            }
            c.pdf = arguments[++i];
        } else if (!optionsEnded && a == QLatin1String("--scan")) {
            if (i + 1 >= arguments.size()) {
                c.mode = Mode::Error;
                c.error = QStringLiteral("--scan needs the name of the scan");
                return c;
            }
            c.scan = arguments[++i];
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            c.mode = Mode::Error;
            c.error = QStringLiteral("unknown option %1").arg(a);
            return c;
        } else {
            c.files << a;
        }
    }
    const auto refuse = [&c](const QString &error) {
        c.mode = Mode::Error;
        c.error = error;
        return c;
    };
    if (pdf && !check)
        return refuse(QStringLiteral("--pdf goes with --check"));
    if (!c.scan.isEmpty() && !check)
        return refuse(QStringLiteral("--scan goes with --check"));
    if (!c.scan.isEmpty() && c.files.size() != 1)
        return refuse(QStringLiteral("--check --scan reads the print of one scan against one transcription"));
    // Only ever a PDF: a slip on the command line must not write over a transcription or a scan.
    if (pdf && !c.pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return refuse(QStringLiteral("the file after --pdf must end in .pdf: %1").arg(c.pdf));
    if (check) {
        if (c.files.isEmpty())
            return refuse(QStringLiteral("--check needs at least one transcription file"));
        if (pdf && c.files.size() != 1)
            return refuse(QStringLiteral("--check --pdf writes the report of one transcription"));
        c.mode = Mode::Check;
    } else if (c.files.size() > 2) {
        return refuse(
            QStringLiteral("give the scan and its transcription, the transcription alone, or neither"));
    } else if (c.files.size() == 1 && looksLikeScan(c.files[0])) {
        return refuse(QStringLiteral("give the transcription with the scan %1").arg(c.files[0]));
    } else if (c.files.size() == 2 && looksLikeScan(c.files[1]) && !looksLikeScan(c.files[0])) {
        // A file manager hands the two files over in the order they were selected.
        c.files.swapItemsAt(0, 1);
    }
    return c;
}

QString CommandLine::helpText() {
    return QStringLiteral(
        "Usage: scanproof [[SCAN] TRANSCRIPTION]\n"
        "       scanproof --check FILE...\n"
        "       scanproof --check --pdf REPORT.pdf FILE\n"
        "       scanproof --check [--pdf REPORT.pdf] --scan SCAN FILE\n"
        "\n"
        "Checks a transcription of a scanned index page against the scan.\n"
        "\n"
        "  SCAN TRANSCRIPTION  open this scan (JPG, JPE, JPEG, GIF, TIF, TIFF) and its\n"
        "                      transcription (.SCA, .VRX) without the file dialogs\n"
        "  TRANSCRIPTION       open the transcription alone: its statistics, without a scan\n"
        "  --check FILE...     read each transcription without a window and print its\n"
        "                      report (queries, warnings, header lines) to standard output;\n"
        "                      exit status 0 when all are clean, 1 when any has queries or\n"
        "                      warnings, 2 when any could not be read\n"
        "  --check --pdf REPORT.pdf FILE\n"
        "                      the same, and write the report of FILE (as the statistics'\n"
        "                      Print gives it) into REPORT.pdf; exit status 3 when the\n"
        "                      PDF could not be written\n"
        "  --check --scan SCAN FILE\n"
        "                      the same, and read the scan's print: the entries whose\n"
        "                      print and typing disagree are a section of the report\n"
        "                      (exit status 1 when there are any). Lined up by the\n"
        "                      calibration remembered for the scan, else by the lines\n"
        "                      found on the page\n"
        "  --help              show this help\n"
        "  --version           show the version\n");
}

QString CommandLine::versionText() {
    return QStringLiteral("Scanproof %1.%2.%3 / %4\n")
        .arg(Version::Major)
        .arg(Version::Minor)
        .arg(Version::Revision)
        .arg(QLatin1String(Version::ReleaseDate));
}

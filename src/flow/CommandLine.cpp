#include "flow/CommandLine.h"

#include "Version.h"

CommandLine CommandLine::parse(const QStringList &arguments) {
    CommandLine c;
    bool check = false;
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
        } else if (!optionsEnded && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            c.mode = Mode::Error;
            c.error = QStringLiteral("unknown option %1").arg(a);
            return c;
        } else {
            c.files << a;
        }
    }
    if (check) {
        c.mode = c.files.isEmpty() ? Mode::Error : Mode::Check;
        if (c.files.isEmpty())
            c.error = QStringLiteral("--check needs at least one transcription file");
    } else if (!c.files.isEmpty() && c.files.size() != 2) {
        c.mode = Mode::Error;
        c.error = QStringLiteral("give both the scan and its transcription, or neither");
    }
    return c;
}

QString CommandLine::helpText() {
    return QStringLiteral(
        "Usage: scanproof [SCAN TRANSCRIPTION]\n"
        "       scanproof --check FILE...\n"
        "\n"
        "Checks a transcription of a scanned index page against the scan.\n"
        "\n"
        "  SCAN TRANSCRIPTION  open this scan (JPG, JPE, JPEG, GIF, TIF, TIFF) and its\n"
        "                      transcription (.SCA, .VRX) without the file dialogs\n"
        "  --check FILE...     read each transcription without a window and print its\n"
        "                      report (queries, warnings, header lines) to standard output;\n"
        "                      exit status 0 when all are clean, 1 when any has queries or\n"
        "                      warnings, 2 when any could not be read\n"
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

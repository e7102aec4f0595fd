/*
 * Turns the argument list into a CommandLine: a mode and the files, scan, PDF path or error text
 * that go with it. parse fills one parser from the option tables, answers help and version first,
 * then checks how the options combine, and sorts the files by extension only when --check is
 * absent. A refusal at any stage ends in Mode::Error with a message for the user. The remaining
 * functions decide whether such an error belongs in a window and supply the help and version
 * texts.
 */
#include "flow/CommandLine.h"

#include "Version.h"

#include <QCommandLineParser>

namespace {

// The program's options: one row each. valueName: the option takes a value.
struct OptionRow {
    // parse looks an option up by the last of its names, so a row with a short letter keeps the
    // long name at the end.
    QStringList names;
    const char *valueName;
};
const OptionRow HelpOption{{QStringLiteral("h"), QStringLiteral("help")}, nullptr};
const OptionRow VersionOption{{QStringLiteral("v"), QStringLiteral("version")}, nullptr};
const OptionRow CheckOption{{QStringLiteral("check")}, nullptr};
const OptionRow PdfOption{{QStringLiteral("pdf")}, "REPORT.pdf"};
const OptionRow ScanOption{{QStringLiteral("scan")}, "SCAN"};
// Only the rows listed here are registered with the parser; an option left out would be refused as
// unknown.
const OptionRow *const Options[] = {&HelpOption, &VersionOption, &CheckOption, &PdfOption, &ScanOption};

// The options QGuiApplication and QApplication take from the command line themselves (with one dash
// or two): accepted here and left to them.
const char *const QtValueOptions[] = {"platform",
                                      "platformpluginpath",
                                      "platformtheme",
                                      "plugin",
                                      "qwindowgeometry",
                                      "qwindowicon",
                                      "qwindowtitle",
                                      "geometry",
                                      "title",
                                      "icon",
                                      "session",
                                      "display",
                                      "name",
                                      "visual",
                                      "style",
                                      "stylesheet",
                                      "qmljsdebugger",
                                      "ncols",
                                      "cmap"};
const char *const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync", "testability"};

QCommandLineOption option(const OptionRow &row) {
    return row.valueName ? QCommandLineOption(row.names, QString(), QString::fromLatin1(row.valueName))
                         : QCommandLineOption(row.names);
}

// The value name matters only by being there: without it, the "fusion" of "-style fusion" would
// count as a file, and refusal would turn it down as neither scan nor transcription.
QCommandLineOption qtOption(const char *name, bool takesValue) {
    QCommandLineOption o(QString::fromLatin1(name), QString(),
                         takesValue ? QStringLiteral("value") : QString());
    o.setFlags(QCommandLineOption::HiddenFromHelp);
    return o;
}

enum class Kind { Scan, Transcription, Neither };

// Goes by the end of the name alone, in any letter case, without looking at the disk: PAGE.TIF is
// a scan, page.vrx a transcription, page.tif.bak neither.
Kind kindOf(const QString &file) {
    static const char *const scans[] = {".jpg", ".jpe", ".jpeg", ".gif", ".tif", ".tiff"};
    for (const char *e : scans)
        if (file.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return Kind::Scan;
    for (const char *e : {".sca", ".vrx"})
        if (file.endsWith(QLatin1String(e), Qt::CaseInsensitive))
            return Kind::Transcription;
    return Kind::Neither;
}

const QString Needed =
    QStringLiteral("give a scan (JPG, JPE, JPEG, GIF, TIF, TIFF), its transcription (.SCA, .VRX), "
                   "both, or neither");

// Window mode: what the files given are, and what is needed when they do not fit.
QString refusal(QStringList &files) {
    // Tested before the number of files, so that the message names the first unsuitable file even
    // when too many were given.
    for (const QString &f : files)
        if (kindOf(f) == Kind::Neither)
            return QStringLiteral("the file %1 is neither a scan nor a transcription: %2").arg(f, Needed);
    // The joined names and Needed go in through a single arg call, so that a "%3" inside a file
    // name is not itself taken for a placeholder.
    if (files.size() > 2)
        return QStringLiteral("%1 files were given (%2): %3")
            .arg(files.size())
            .arg(files.join(QStringLiteral(", ")), Needed);
    if (files.size() == 2) {
        const Kind a = kindOf(files[0]);
        const Kind b = kindOf(files[1]);
        // Neither was ruled out above, so equal kinds mean two scans or two transcriptions, and
        // unequal kinds mean one of each.
        if (a == b)
            return QStringLiteral("two %1 were given (%2 and %3): give one scan and its transcription")
                .arg(a == Kind::Scan ? QStringLiteral("scans") : QStringLiteral("transcriptions"), files[0],
                     files[1]);
        // A file manager hands the two files over in the order they were selected.
        if (a == Kind::Transcription)
            files.swapItemsAt(0, 1);
    }
    // Empty means that the files fit; if there are two, the scan now stands first.
    return QString();
}

} // namespace

// The first complaint found is the one reported, since each refusal returns at once. Fields filled
// by then, such as files, keep their values in the result.
CommandLine CommandLine::parse(const QStringList &arguments) {
    QCommandLineParser parser;
    // -style, -platform and the like are Qt's single-dash words, not bundles of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    for (const OptionRow *row : Options)
        parser.addOption(option(*row));
    for (const char *name : QtValueOptions)
        parser.addOption(qtOption(name, true));
    for (const char *name : QtFlagOptions)
        parser.addOption(qtOption(name, false));

    CommandLine c;
    // Unlike process, parse neither prints nor exits on an error, which leaves the wording to the
    // code below. It skips the first argument as the program's name.
    const bool parsed = parser.parse(arguments);
    c.files = parser.positionalArguments();
    const auto refuse = [&c](const QString &error) {
        c.mode = Mode::Error;
        c.error = error;
        return c;
    };
    const auto isSet = [&parser](const OptionRow &row) { return parser.isSet(row.names.last()); };
    // Help and version come before the rules on combining options, so "--help --pdf x.pdf" still
    // shows the help, and help wins over version. Both need a successful parse: an unknown option
    // is refused even beside --help.
    if (parsed && isSet(HelpOption)) {
        c.mode = Mode::Help;
        return c;
    }
    if (parsed && isSet(VersionOption)) {
        c.mode = Mode::Version;
        return c;
    }
    if (!parsed) {
        const QStringList unknown = parser.unknownOptionNames();
        // Only the first unknown name is told, with one dash for a single letter and two
        // otherwise, so a mistyped -foo is reported as --foo.
        if (!unknown.isEmpty())
            return refuse(
                QStringLiteral("unknown option %1%2")
                    .arg(unknown[0].size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), unknown[0]));
        // A known option can still fail, for instance when its value is missing. The parser
        // describes that only in its text, so the option's name is searched for there; "--check
        // --pdf" with nothing after it ends here.
        if (parser.errorText().contains(QLatin1String("pdf")))
            return refuse(QStringLiteral("--pdf needs the name of the PDF file to write"));
        if (parser.errorText().contains(QLatin1String("scan")))
            return refuse(QStringLiteral("--scan needs the name of the scan"));
        return refuse(parser.errorText());
    }
    const bool check = isSet(CheckOption);
    const bool pdf = isSet(PdfOption);
    c.pdf = pdf ? parser.value(PdfOption.names.last()) : QString();
    if (pdf && !check)
        return refuse(QStringLiteral("--pdf goes with --check"));
    if (isSet(ScanOption) && !check)
        return refuse(QStringLiteral("--scan goes with --check"));
    // Only ever a PDF: a slip on the command line must not write over a transcription or a scan.
    if (pdf && !c.pdf.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        return refuse(QStringLiteral("the file after --pdf must end in .pdf: %1").arg(c.pdf));
    // In check mode the files are not sorted by kind: each is taken as a transcription whatever
    // its extension, and refusal is not called.
    if (check) {
        if (c.files.isEmpty())
            return refuse(QStringLiteral("--check needs at least one transcription file"));
        if (pdf && c.files.size() != 1)
            return refuse(QStringLiteral("--check --pdf writes the report of one transcription"));
        // Without --scan the parser gives an empty text, which leaves scan empty for the caller.
        c.scan = parser.value(ScanOption.names.last());
        if (isSet(ScanOption) && c.files.size() != 1)
            return refuse(
                QStringLiteral("--check --scan reads the print of one scan against one transcription"));
        c.mode = Mode::Check;
        return c;
    }
    // Besides judging the files, this call may swap the two entries of c.files.
    const QString refused = refusal(c.files);
    if (!refused.isEmpty())
        return refuse(refused);
    // At most one file of each kind is left, so neither field is written twice: "page.vrx
    // page.tif" gives page.tif as the scan and page.vrx as the transcription.
    for (const QString &f : c.files)
        (kindOf(f) == Kind::Scan ? c.scan : c.transcription) = f;
    // The mode is still Window, its default.
    return c;
}

bool CommandLine::errorInWindow(bool stderrIsTerminal) {
    if (stderrIsTerminal)
        return false;
    // Nobody would see a message box on these, and it would wait for ever.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    // The variable may carry parameters after a colon, as in "offscreen:...", hence the comparison
    // of the beginning only.
    if (platform.startsWith(QLatin1String("offscreen")) || platform.startsWith(QLatin1String("minimal")))
        return false;
    // A platform named outright counts as a screen; otherwise an X11 or Wayland display must be
    // set in the environment. With none of the three the error stays out of a window.
    return !platform.isEmpty() || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// The text repeats the extensions known to kindOf and the values of CheckCommand::ExitStatus, so a
// change to either has to be made here as well.
QString CommandLine::helpText() {
    return QStringLiteral(
        "Usage: scanproof [SCAN] [TRANSCRIPTION]\n"
        "  or:  scanproof --check FILE...\n"
        "  or:  scanproof --check --pdf REPORT.pdf FILE\n"
        "  or:  scanproof --check [--pdf REPORT.pdf] --scan SCAN FILE\n"
        "\n"
        "Checks a transcription of a scanned index page against the scan.\n"
        "\n"
        "  SCAN TRANSCRIPTION  open this scan (JPG, JPE, JPEG, GIF, TIF, TIFF) and its\n"
        "                      transcription (.SCA, .VRX) without the file dialogs\n"
        "  SCAN                start with this scan chosen and ask for its transcription\n"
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
        "  --version           show the version\n"
        "\n"
        "Qt's standard options (-style STYLE, -platform NAME, -reverse, ...) are accepted.\n");
}

// Each arg call fills the lowest placeholder left, so the calls must keep this order: 2, 1 and 3
// give "Scanproof 2.1.3 / " and then the release date.
QString CommandLine::versionText() {
    return QStringLiteral("Scanproof %1.%2.%3 / %4\n")
        .arg(Version::Major)
        .arg(Version::Minor)
        .arg(Version::Revision)
        .arg(QLatin1String(Version::ReleaseDate));
}

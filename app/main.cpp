#include "desktop/FirstFrameWatch.h"
#include "desktop/QtReportPrinter.h"
#include "flow/CheckCommand.h"
#include "flow/CommandLine.h"
#include "flow/ConsoleText.h"
#include "flow/StartLogo.h"
#include "platform/FileSizeSignal.h"
#include "windows/ScanproofApp.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char *argv[]) {
    ignoreFileSizeSignal();
    showQtMessagesVisibly();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine cl = CommandLine::parse(arguments);

    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    switch (cl.mode) {
    case CommandLine::Mode::Help:
        out << CommandLine::helpText();
        return 0;
    case CommandLine::Mode::Version:
        out << CommandLine::versionText();
        return 0;
    case CommandLine::Mode::Error:
        // Started from a file manager there is no terminal: the window below tells it.
        if (CommandLine::errorInWindow(isatty(STDERR_FILENO)))
            break;
        // The error may quote an argument, a file's name or an unknown option, as given.
        err << visibleLine(QStringLiteral("scanproof: ") + cl.error) << "\n" << CommandLine::helpText();
        return 2;
    case CommandLine::Mode::Check: {
        if (cl.pdf.isEmpty()) {
            QCoreApplication app(argc, argv);
            return CheckCommand::run(cl.files, out, err, CheckCommand::PdfOutput{}, {cl.scan, QString()});
        }
        // The PDF needs fonts, not a screen: this runs where there is no display too, and so often
        // without a session's runtime folder (XDG_RUNTIME_DIR), which Qt looks up as it starts and
        // warns about. A folder of this run's own stands in for it (private, as Qt requires, and
        // removed at the end); nothing of the run is kept there.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QTemporaryDir runtime;
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtime.isValid())
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        QGuiApplication app(argc, argv);
        QtReportPrinter printer;
        return CheckCommand::run(cl.files, out, err,
                                 CheckCommand::PdfOutput{cl.pdf, &printer, QDateTime::currentDateTime()},
                                 {cl.scan, QString()});
    }
    case CommandLine::Mode::Window:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scanproof"));
    QApplication::setApplicationName(QStringLiteral("Scanproof"));
    // The desktop entry the windows belong to, and its icon on every window.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.scanproof.Scanproof"));
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128, 256})
        icon.addPixmap(QPixmap::fromImage(StartLogo::icon(size)));
    QApplication::setWindowIcon(icon);
    // The program ends when its main window closes, not when the start screen does.
    QApplication::setQuitOnLastWindowClosed(false);
    // SCANPROOF_FIRST_FRAME=1: the launch measured from outside (bench_firstframe), the program
    // ending at its first frame of the scan.
    FirstFrameWatch firstFrame;
    if (qEnvironmentVariableIsSet("SCANPROOF_FIRST_FRAME"))
        app.installEventFilter(&firstFrame);
    ScanproofApp scanproof;
    scanproof.openCommandLine(cl);
    if (scanproof.ended())
        return cl.mode == CommandLine::Mode::Error ? 2 : 0;
    return app.exec();
}

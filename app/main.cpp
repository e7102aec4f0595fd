#include "desktop/QtReportPrinter.h"
#include "flow/CheckCommand.h"
#include "flow/CommandLine.h"
#include "flow/StartLogo.h"
#include "windows/ScanproofApp.h"

#include <QApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QIcon>
#include <QTextStream>

#include <cstdio>

int main(int argc, char *argv[]) {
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
        err << "scanproof: " << cl.error << "\n" << CommandLine::helpText();
        return 2;
    case CommandLine::Mode::Check: {
        if (cl.pdf.isEmpty()) {
            QCoreApplication app(argc, argv);
            return CheckCommand::run(cl.files, out, err, CheckCommand::PdfOutput{}, {cl.scan, QString()});
        }
        // The PDF needs fonts, not a screen: this runs where there is no display too.
        qputenv("QT_QPA_PLATFORM", "offscreen");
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
    ScanproofApp scanproof;
    if (cl.files.size() == 2)
        scanproof.openFiles(cl.files[0], cl.files[1]);
    else if (cl.files.size() == 1) // the transcription alone: its statistics
        scanproof.openFiles(QString(), cl.files[0]);
    else
        scanproof.start();
    if (scanproof.ended())
        return 0;
    return app.exec();
}

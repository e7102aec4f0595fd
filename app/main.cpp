#include "flow/CheckCommand.h"
#include "flow/CommandLine.h"
#include "flow/ScanproofApp.h"

#include <QApplication>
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
        QCoreApplication app(argc, argv);
        return CheckCommand::run(cl.files, out, err);
    }
    case CommandLine::Mode::Window:
        break;
    }

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scanproof"));
    QApplication::setApplicationName(QStringLiteral("Scanproof"));
    // The program ends when its main window closes, not when the start screen does.
    QApplication::setQuitOnLastWindowClosed(false);
    ScanproofApp scanproof;
    if (cl.files.size() == 2)
        scanproof.openFiles(cl.files[0], cl.files[1]);
    else
        scanproof.start();
    if (scanproof.ended())
        return 0;
    return app.exec();
}

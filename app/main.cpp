#include "flow/CheckCommand.h"
#include "flow/CommandLine.h"

#include <QApplication>
#include <QLabel>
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
    QLabel placeholder(QStringLiteral("Scanproof"));
    placeholder.resize(400, 200);
    placeholder.show();
    return app.exec();
}

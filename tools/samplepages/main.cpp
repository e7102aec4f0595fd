// make_samples OUTDIR [--dpi N] [--small] [--kinds] [--periods] [--errors N]: writes the sample scans, their
// transcriptions and the .truth files that say where each entry really stands on the scan; with --kinds, the
// measuring set of every kind of scan instead (each page at its own resolution), each page in a folder of its
// own named after its kind; with --periods, one page of each period the standard samples leave out. With
// --errors, N typing errors in a hundred entries are put into each transcription, and a .errors file beside
// it says where; with --layout-slips, slips that change the typing's layout against the print among them.
#include "SamplePages.h"

#include <QDir>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString outDir;
    SamplePages::Options options;
    bool dpiGiven = false, kinds = false, periods = false;
    int errorsPer100 = 0;
    bool layoutSlips = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == QLatin1String("--small")) {
            options.small = true;
        } else if (a == QLatin1String("--layout-slips")) {
            layoutSlips = true;
        } else if (a == QLatin1String("--kinds")) {
            kinds = true;
        } else if (a == QLatin1String("--periods")) {
            periods = true;
        } else if (a == QLatin1String("--errors") && i + 1 < args.size()) {
            bool ok = false;
            errorsPer100 = args[++i].toInt(&ok);
            if (!ok || errorsPer100 < 0 || errorsPer100 > 50) {
                std::fprintf(stderr, "make_samples: --errors wants a number from 0 to 50\n");
                return 2;
            }
        } else if (a == QLatin1String("--dpi") && i + 1 < args.size()) {
            bool ok = false;
            options.dpi = args[++i].toInt(&ok);
            if (!ok || options.dpi < 50 || options.dpi > 1200) {
                std::fprintf(stderr, "make_samples: --dpi wants a number from 50 to 1200\n");
                return 2;
            }
            dpiGiven = true;
        } else if (outDir.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            outDir = a;
        } else {
            outDir.clear();
            break;
        }
    }
    if (outDir.isEmpty()) {
        std::fprintf(stderr, "usage: make_samples OUTDIR [--dpi N] [--small] [--kinds] [--periods] [--errors "
                             "N] [--layout-slips]\n");
        return 2;
    }
    if (options.small && !dpiGiven)
        options.dpi = 150;
    const QList<SamplePages::Sample> samples = kinds     ? SamplePages::pageKinds()
                                               : periods ? SamplePages::periodSamples()
                                                         : SamplePages::standardSamples();
    for (int i = 0; i < samples.size(); ++i) {
        SamplePages::Sample s = samples[i];
        s.typingErrorsPer100 = errorsPer100;
        s.layoutSlips = layoutSlips;
        // The kinds' pages may share a name: each goes into a folder of its own.
        const QString dir =
            kinds
                ? QDir(outDir).filePath(QStringLiteral("%1-%2")
                                            .arg(i + 1, 2, 10, QLatin1Char('0'))
                                            .arg(QString(s.kind).replace(QLatin1Char(' '), QLatin1Char('-'))))
                : outDir;
        SamplePages::Result r;
        QString error;
        if (!SamplePages::makeSample(s, options, dir, &r, &error)) {
            std::fprintf(stderr, "make_samples: %s\n", qPrintable(error));
            return 1;
        }
        std::printf("%s  %s  %d entries (%d shown whole), %dx%d px\n", qPrintable(r.scanPath),
                    qPrintable(r.transcriptionPath), r.entries, r.shown, r.imageSize.width(),
                    r.imageSize.height());
    }
    return 0;
}

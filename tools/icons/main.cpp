// Writes the program's icon in the sizes of the hicolor theme:
//   make_icons OUTDIR NAME
// makes OUTDIR/hicolor/<N>x<N>/apps/NAME.png for every size the desktop asks for.

#include "flow/StartLogo.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        err << "usage: make_icons OUTDIR NAME\n";
        return 2;
    }
    const QString out = args[1];
    const QString name = args[2];
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/hicolor/%2x%2/apps").arg(out).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(dir, name);
        if (!QDir().mkpath(dir) || !StartLogo::icon(size).save(file)) {
            err << "make_icons: cannot write " << file << "\n";
            return 1;
        }
    }
    return 0;
}

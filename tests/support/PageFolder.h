#pragma once

// A folder holding one scan, its transcription (.SCA) and a *.truth.json of where every entry stands:
// pages made elsewhere, measured like the drawn ones (they compile SamplePages.cpp in).

#include "SampleRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

struct PageFolder {
    QString scanPath, transcriptionPath;
    QList<SamplePages::TruthRow> rows;
    SampleLayout layout;
    QString error; // why the folder cannot be measured; empty when it can
};

// The json gives each entry's baseline; the box belongs below its descenders. These end about a
// tenth of a line below the baseline on such pages and the next line's capitals start about half a
// line below it; the drawn pages' own truth (the type face's descent) lies at 0.18 to 0.25 of a line.
constexpr double BoxBelowBaseline = 0.22;

// Reads the folder: entries[i].baseline and .x in image pixels and .column, the top-level pitch;
// entry n is the transcription's n-th entry line. The layout follows the scan's name (year, quarter)
// and the transcription's page count, as for a whole page of its period.
inline PageFolder readPageFolder(const QString &path) {
    PageFolder f;
    const QDir dir(path);
    const QStringList json = dir.entryList({QStringLiteral("*.truth.json")}, QDir::Files);
    const QStringList sca = dir.entryList({QStringLiteral("*.sca")}, QDir::Files);
    const QStringList scans =
        dir.entryList({QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.tif"),
                       QStringLiteral("*.tiff"), QStringLiteral("*.gif"), QStringLiteral("*.png")},
                      QDir::Files);
    if (json.size() != 1 || sca.size() != 1 || scans.size() != 1) {
        f.error = QStringLiteral("%1 does not hold exactly one scan, one .SCA and one .truth.json").arg(path);
        return f;
    }
    f.scanPath = dir.filePath(scans.first());
    f.transcriptionPath = dir.filePath(sca.first());

    QFile t(f.transcriptionPath);
    if (!t.open(QIODevice::ReadOnly)) {
        f.error = QStringLiteral("cannot read %1").arg(f.transcriptionPath);
        return f;
    }
    QList<int> entryLines;
    int pages = 0, number = 0;
    for (const QByteArray &raw : t.readAll().split('\n')) {
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.startsWith("+PAGE,"))
            ++pages;
        else if (!line.isEmpty() && !line.startsWith('+') && !line.startsWith('#'))
            entryLines << number;
    }

    QFile j(dir.filePath(json.first()));
    QJsonParseError parseError;
    const QJsonDocument doc =
        j.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(j.readAll(), &parseError) : QJsonDocument();
    const double pitch = doc.object().value(QLatin1String("pitch")).toDouble();
    const QJsonArray entries = doc.object().value(QLatin1String("entries")).toArray();
    if (pitch <= 0 || entries.isEmpty()) {
        f.error = QStringLiteral("%1 has no pitch or no entries").arg(j.fileName());
        return f;
    }
    for (const QJsonValue &v : entries) {
        const QJsonObject e = v.toObject();
        const int entry = e.value(QLatin1String("entry")).toInt();
        if (entry < 1 || entry > entryLines.size()) {
            f.error = QStringLiteral("%1: entry %2 is not in the transcription").arg(j.fileName()).arg(entry);
            return f;
        }
        f.rows << SamplePages::TruthRow{entry,
                                        entryLines[entry - 1],
                                        e.value(QLatin1String("column")).toInt(),
                                        e.value(QLatin1String("x")).toDouble(),
                                        e.value(QLatin1String("baseline")).toDouble() +
                                            BoxBelowBaseline * pitch,
                                        pitch};
    }

    const auto name = QRegularExpression(QStringLiteral("^(\\d{4})[BMD](\\d?)-\\d+"))
                          .match(QFileInfo(f.scanPath).completeBaseName());
    if (!name.hasMatch()) {
        f.error = QStringLiteral("%1 is not named for its year").arg(f.scanPath);
        return f;
    }
    f.layout = layoutOfPeriod(name.captured(1).toInt(), name.captured(2).toInt(), pages);
    return f;
}

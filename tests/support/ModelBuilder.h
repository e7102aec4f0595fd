#pragma once

#include "transcription/Transcription.h"

#include <QString>
#include <QStringList>

// Fills a Transcription line by line the way the file reader would, without a file. Fields are
// split on plain commas (no quotes). Header facts (IndexEvent, IndexYear, HasThirdCol ...) are set
// on the model directly; set HasThirdCol before adding entries, as the reader decides it first.
class ModelBuilder {
public:
    explicit ModelBuilder(Transcription &m) : m_(m) {}

    // A header line such as "+S,1866,Mar": Surname is its tag, Forenames its second field.
    ModelBuilder &header(const QString &line);
    // A "+PAGE,n" header line whose page is also collected into PageNo/PageLine.
    ModelBuilder &page(int pageNo);
    // A comment line; "#" is put in front unless the text starts with it.
    ModelBuilder &comment(const QString &text);
    ModelBuilder &blank();
    // An entry line "surname,forenames,..." laid out by HasThirdCol: with it fields 3..6 are the
    // third column, district, volume and page, without it fields 3..5 are district, volume, page.
    ModelBuilder &entry(const QString &line);
    // One line each: those starting with "#" comments, everything else entries.
    ModelBuilder &lines(const QStringList &lines);
    // Marks the line added last as flagged.
    ModelBuilder &flagged();

    // Number of the line added last.
    int last() const { return m_.LineCount; }

private:
    TransLine &append(const QString &text);

    Transcription &m_;
};

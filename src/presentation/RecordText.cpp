#include "presentation/RecordText.h"

#include "mainwindow/Form1State.h"

// Placeholder until the period-faithful layout lands: shows the plain fields.
namespace RecordText {

QString nameText(const Form1State &s, int) {
    const TransLine &l = s.model.at(s.model.CurrentLine);
    return QStringLiteral("  ") + l.Surname + QStringLiteral(", ") + l.Forenames;
}

QString districtText(const Form1State &s) { return s.model.at(s.model.CurrentLine).District; }

void showEntry(Form1State &s, int previousEntryLine) {
    s.box.NameBox.Caption = nameText(s, previousEntryLine);
    s.box.DistBox.Caption = districtText(s);
    Form1State::call(s.hooks.BoxChanged);
}

void showLimit(Form1State &s, bool atStart) {
    s.box.NameBox.Caption.clear();
    s.box.DistBox.Caption.clear();
    s.notes.set(Notes::AddNote, atStart ? QStringLiteral(".... Reached start of records ....")
                                        : QStringLiteral(".... Reached end of records ...."));
    refreshNotes(s);
}

void refreshNotes(Form1State &s) {
    s.box.NotesBox.Caption = s.notes.caption();
    Form1State::call(s.hooks.BoxChanged);
}

} // namespace RecordText

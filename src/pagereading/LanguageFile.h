#pragma once

#include <QString>

// The reading engine's English language file, eng.traineddata: what is wrong with it when the engine
// does not start, told apart so that the message says what to do about it.
namespace LanguageFile {

// What the running user finds where the engine looks for the file.
enum class State {
    Present,      // a file that may be read (the engine may still refuse it)
    Missing,      // the folder is there, the file is not
    NoFolder,     // the folder itself is not there (or is no folder)
    FolderClosed, // the folder may not be searched, so whether the file is there cannot be told
    Unreadable,   // the file is there, but may not be read
    NotAFile,     // a folder or a device has the file's name
};

struct Facts {
    QString folder;     // where the engine looks
    bool named = false; // by TESSDATA_PREFIX, else the engine's own place
    State state = State::Missing;
    qint64 size = 0; // bytes, when Present
};

// The facts of the file in folder.
Facts look(const QString &folder, bool named);

// Why the engine did not start with the file these facts tell of, as a clause: "the print cannot be
// read: ...", with what to do. A file that is present is damaged: the engine refused it.
QString whyNotStarted(const Facts &facts);

} // namespace LanguageFile

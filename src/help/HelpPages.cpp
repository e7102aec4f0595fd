#include "help/HelpPages.h"

#include <QDir>
#include <QStringList>

namespace HelpPages {

namespace {

QString joined(std::initializer_list<const char *> pieces) {
    QString text;
    for (const char *p : pieces)
        text += QString::fromUtf8(p);
    return text;
}

} // namespace

int count() {
    return 20;
}

QString defaultSettingsFile() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return QDir::cleanPath(config + QStringLiteral("/Scanproof/Scanproof.conf"));
}

Page page(int number, const QString &settingsFile) {
    switch (number) {
    case 0:
        return {QStringLiteral("Scanproof Commands Help"),
                joined({"Press the PREVIOUS and NEXT buttons to view the Help ",
                        "screens. If you have any problems or queries, or if you have any ",
                        "comments or suggestions for the program, please see the ",
                        "README file that comes with Scanproof for contact details."})};
    case 1:
        return {QStringLiteral("The Arrow Keys"),
                joined({"These move the box which displays a transcribed record ",
                        "around the screen. If you press the SHIFT key and hold ",
                        "it down, then press the arrow keys, the box will move ",
                        "in larger jumps. You can also use the mouse or the 2/4/6/8 ",
                        "keys on the numeric keypad (2 is down, 4 is left, 6 is right ", "and 8 is up)."})};
    case 2:
        return {QStringLiteral("ALT plus Left and Right Arrow keys"),
                joined({"If you press the ALT button, hold it down and then press ",
                        "the left or right arrow keys, the width of the box changes. Pressing ",
                        "SHIFT at the same time changes the width of the box in larger jumps. ",
                        "You can also use ALT plus the 4 and 6 keys on the numeric keypad ",
                        "(4 is left and 6 is right)."})};
    case 3:
        return {QStringLiteral("ENTER/RETURN key (or L key)"),
                joined({"This moves the box down one line against the index scan ",
                        "and also moves the transcribed record shown in the box ", "on to the next one."})};
    case 4:
        return {
            QStringLiteral("BACKSPACE key (or O key)"),
            joined({"This is the reverse of the ENTER key, i.e. ",
                    "it moves the box up one line against the index scan ",
                    "and also moves the transcribed record shown in the box ", "back to the previous one."})};
    case 5:
        return {QStringLiteral("+ and - keys"),
                joined({"This changes the transcribed record shown in the ",
                        "box to the next or previous entry without changing ", "the position of the box."})};
    case 6:
        return {QStringLiteral("PAGE UP, PAGE DOWN, HOME and END keys"),
                joined({"PAGE UP and PAGE DOWN moves the box and the ",
                        "transcribed record shown to the top of the previous or ",
                        "next column. HOME takes you to the top of the first ",
                        "column and END to the top of the last column."})};
    case 7:
        return {QStringLiteral("M key"), joined({"This flags the current transcribed record ",
                                                 "shown in the box (or if the record is already flagged, ",
                                                 "it removes the flag). Flagged records can be viewed ",
                                                 "or printed from the Statistics screen."})};
    case 8:
        return {QStringLiteral("F key"),
                joined({"This changes the size of the font used to show ",
                        "the transcribed record. Press the F key to increase the font size ",
                        "and SHIFT plus the F key to decrease it. If you want to choose ",
                        "the larger font sizes, you may need to increase ",
                        "the width of the box by using ALT plus the Right Arrow key."})};
    case 9:
        return {QStringLiteral("C key"),
                joined({"This displays a small form where you can change the ",
                        "number of columns or the layout of the scan. You can only change ",
                        "this during the first stage of calibration."})};
    case 10:
        return {QStringLiteral("Zoom, in and out (F11/F12 keys, buttons or menu options)"),
                QStringLiteral("These change the size of the scan, zooming in or out.")};
    case 11:
        return {QStringLiteral("Show Statistics (button or menu option)"),
                joined({"This displays a separate screen showing statistics ", "about your transcription."})};
    case 12:
        return {QStringLiteral("ReCalibrate (menu option)"),
                joined({"This repeats the process you have to go through ",
                        "when you start the program to line up the scan and to specify ",
                        "which VRX index record appears at the start of columns 2 and 3. ",
                        "You would normally only do this if you made a mistake in the original ",
                        "calibration."})};
    case 13:
        return {QStringLiteral("R key or Reload transcription file (menu option)"),
                joined({"This reloads the transcription file you produced ",
                        "using Dashscribe or Quillpad. You would use this ",
                        "option if you found a mistake, went into Dashscribe ",
                        "or Quillpad to correct the mistake and saved the changes ",
                        "to disk. Scanproof may ask you to repeat the Calibration process."})};
    case 14:
        return {QStringLiteral("Show Repeated Surnames (menu option)"),
                joined({"By default, where a surname is the same as the ",
                        "previous surname, a line is shown rather than the surname ",
                        "itself, in a similar style to the original VRX index. ",
                        "If you click on this menu option, then surnames are ", "shown for all records."})};
    case 15:
        return {QStringLiteral("B Key (or Text Box Colour menu option)"),
                joined({"This changes the background colour of the text box.",
                        "Press B again to cycle through all the colours. ",
                        "Use this if the text box is hard to read with the standard ",
                        "colour (or if you prefer one of the other colours!)."})};
    case 16:
        return {QStringLiteral("Print button (on the Statistics Screen)"),
                joined({"The details shown on this screen are printed on your default ",
                        "printer and you can also choose to print out all the transcribed records."})};
    case 17:
        return {QStringLiteral("Flagged Records etc buttons (on the Statistics Screen)"),
                joined({"This changes the information shown beneath the buttons. ",
                        "Note that they only affect what is displayed - if you click ",
                        "on the PRINT button, all the information is printed. ",
                        "The Queries button displays any records where you have entered a ",
                        "\"*\", \"_\", \"?\" or \"[\"", " during transcription. The Warnings button ",
                        "displays any VRX records that appear to be out of sequence - however ",
                        "\"*\", \"_\", \"[\", \"]\" and ", "\"foreign characters\"", " such as é and ö, ",
                        "may create false warnings."})};
    case 18:
        return {QStringLiteral("Restore Defaults button (on the Start Screen)"),
                QStringLiteral("Scanproof saves details of options you have selected ") +
                    QStringLiteral("and recent scans you have verified in its settings file ") +
                    settingsFile + QStringLiteral(". ") +
                    QStringLiteral("Click on this button to clear all Scanproof details ") +
                    QStringLiteral("from the settings file.")};
    case 19:
        return {
            QStringLiteral("N key or Next changed entry (menu option)"),
            joined({"After a reload, this moves the box to the next entry that was added ",
                    "or altered in the transcription file, so that you only need to check ",
                    "your corrections. After the last changed entry it starts again ", "with the first."})};
    default:
        return {};
    }
}

} // namespace HelpPages

/*
 * Keeps the commands help as a table of topics built into the program and turns a page number into
 * a page ready to show. rows() holds the table, count() gives its size, and page() copies one row,
 * joining its pieces of text and putting in the paths of the settings file and the manual. Two
 * special pointer values mark where those paths go, so the table itself stays constant while the
 * paths are settled at each call. The default place of the settings file is worked out apart from
 * the table, from the user's environment, and page() does not consult it: the caller passes the
 * path to show.
 */
#include "help/HelpPages.h"

#include "help/ManualFile.h"

#include <QDir>

namespace HelpPages {

namespace {

// Where a page's text names the settings file, and the manual.
constexpr const char *SettingsFile = nullptr;
// A named array, so that the mark has an address of its own. page() recognises it by comparing
// pointers, not characters, so what the array contains plays no part, and a piece of text with the
// same contents elsewhere would not be taken for the manual. The other mark is the null pointer,
// which no string literal can equal.
constexpr const char ManualMark[] = "";
constexpr const char *Manual = ManualMark;

// One help page as it is written down here, in raw UTF-8 literals. page() converts it to a Page,
// with QString texts and the marks replaced. The braces in rows() fill the fields by position, so
// a new field or another order here means changing each row.
struct PageRow {
    const char *title;
    // The pieces are joined with nothing between them, so each break needs its own space, at the
    // end of one piece or the start of the next: "6 is right " followed by "and 8 is up)." reads
    // properly, while without that space the words would run together. A mark has to be an element
    // by itself, since it is compared as a whole pointer; it cannot stand inside a longer literal.
    std::vector<const char *>
        text; // joined into one paragraph; SettingsFile and Manual stand for their paths
    // Left empty where a page is about a button, a menu option or a window and not a key.
    // Modifiers belong to the combination: the 8 of the numeric keypad is listed with
    // KeypadModifier and so differs from the 8 of the main row. The page of the L and R buttons
    // lists none, because the L and R keys do something else and stand on the pages of ENTER and
    // of Reload.
    std::vector<QKeyCombination> keys;
};

// The pages in the order they are leafed through.
const std::vector<PageRow> &rows() {
    // Built at the first call and kept until the program ends, so references to its rows stay
    // valid. A row's position is its page number, counted from 0: "The Arrow Keys" is page 1.
    // Inserting a row renumbers those after it. Some texts lean on the order: the ALT+D page ends
    // by saying that the next page explains the lines below, so its continuation has to follow it
    // directly. That continuation lists no keys, ALT+D being already on the page before.
    static const std::vector<PageRow> pages = {
        {"Scanproof Commands Help",
         {"Press the PREVIOUS and NEXT buttons to view the Help ",
          "screens. If you have any problems or queries, or if you have any ",
          "comments or suggestions for the program, please see ",
          "\"Problems and suggestions\" in the manual that comes with Scanproof: ", Manual},
         {}},
        {"The Arrow Keys",
         {"These move the box which displays a transcribed record ",
          "around the screen. If you press the SHIFT key and hold ",
          "it down, then press the arrow keys, the box will move ",
          "in larger jumps. You can also use the mouse or the 2/4/6/8 ",
          "keys on the numeric keypad (2 is down, 4 is left, 6 is right ", "and 8 is up)."},
         {Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::KeypadModifier | Qt::Key_8,
          Qt::KeypadModifier | Qt::Key_2, Qt::KeypadModifier | Qt::Key_6, Qt::KeypadModifier | Qt::Key_4}},
        {"ALT plus Left and Right Arrow keys",
         {"If you press the ALT button, hold it down and then press ",
          "the left or right arrow keys, the width of the box changes. Pressing ",
          "SHIFT at the same time changes the width of the box in larger jumps. ",
          "You can also use ALT plus the 4 and 6 keys on the numeric keypad ", "(4 is left and 6 is right)."},
         {Qt::ALT | Qt::Key_Left, Qt::ALT | Qt::Key_Right, Qt::AltModifier | Qt::KeypadModifier | Qt::Key_4,
          Qt::AltModifier | Qt::KeypadModifier | Qt::Key_6}},
        {"ENTER/RETURN key (or L key)",
         {"This moves the box down one line against the index scan ",
          "and also moves the transcribed record shown in the box ", "on to the next one."},
         {Qt::Key_Return, Qt::Key_Enter, Qt::Key_L}},
        {"BACKSPACE key (or O key)",
         {"This is the reverse of the ENTER key, i.e. ",
          "it moves the box up one line against the index scan ",
          "and also moves the transcribed record shown in the box ", "back to the previous one."},
         {Qt::Key_Backspace, Qt::Key_O}},
        {"+ and - keys",
         {"This changes the transcribed record shown in the ",
          "box to the next or previous entry without changing ", "the position of the box."},
         {Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Equal, Qt::Key_Underscore}},
        {"PAGE UP, PAGE DOWN, HOME and END keys",
         {"PAGE UP and PAGE DOWN moves the box and the ",
          "transcribed record shown to the top of the previous or ",
          "next column. HOME takes you to the top of the first ",
          "column and END to the top of the last column."},
         {Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End}},
        {"M key",
         {"This flags the current transcribed record ",
          "shown in the box (or if the record is already flagged, ",
          "it removes the flag). Flagged records can be viewed ", "or printed from the Statistics screen."},
         {Qt::Key_M}},
        {"F key",
         {"This changes the size of the font used to show ",
          "the transcribed record. Press the F key to increase the font size ",
          "and SHIFT plus the F key to decrease it. If you want to choose ",
          "the larger font sizes, you may need to increase ",
          "the width of the box by using ALT plus the Right Arrow key."},
         {Qt::Key_F, Qt::SHIFT | Qt::Key_F}},
        {"C key",
         {"This displays a small form where you can change the ",
          "number of columns or the layout of the scan. You can only change ",
          "this during the first stage of calibration."},
         {Qt::Key_C}},
        {"Zoom, in and out (F11/F12 keys, buttons or menu options)",
         {"These change the size of the scan, zooming in or out."},
         {Qt::Key_F11, Qt::Key_F12}},
        {"Show Statistics (button or menu option)",
         {"This displays a separate screen showing statistics ", "about your transcription."},
         {}},
        {"ReCalibrate (menu option)",
         {"This repeats the process you have to go through ",
          "when you start the program to line up the scan and to specify ",
          "which VRX index record appears at the start of columns 2 and 3. ",
          "You would normally only do this if you made a mistake in the original ", "calibration."},
         {}},
        {"R key or Reload transcription file (menu option)",
         {"This reloads the transcription file you produced ", "in your editor. You would use this ",
          "option if you found a mistake, corrected it in your editor ", "and saved the changes ",
          "to disk. Scanproof may ask you to repeat the Calibration process."},
         {Qt::Key_R}},
        {"Show Repeated Surnames (menu option)",
         {"By default, where a surname is the same as the ",
          "previous surname, a line is shown rather than the surname ",
          "itself, in a similar style to the original VRX index. ",
          "If you click on this menu option, then surnames are ", "shown for all records."},
         {}},
        {"B Key (or Text Box Colour menu option)",
         {"This changes the background colour of the text box. ",
          "Press B again to cycle through all the colours. ",
          "Use this if the text box is hard to read with the standard ",
          "colour (or if you prefer one of the other colours!)."},
         {Qt::Key_B}},
        {"Print button (on the Statistics Screen)",
         {"The details shown on this screen are printed on your default ",
          "printer and you can also choose to print out all the transcribed records."},
         {}},
        {"Flagged Records etc buttons (on the Statistics Screen)",
         {"This changes the information shown beneath the buttons. ",
          "Note that they only affect what is displayed - if you click ",
          "on the PRINT button, all the information is printed. ",
          "The Queries button displays any records where you have entered a ", "\"*\", \"_\", \"?\" or \"[\"",
          " during transcription. The Warnings button ",
          "displays any VRX records that appear to be out of sequence - however ",
          "\"*\", \"_\", \"[\", \"]\" and ", "\"foreign characters\"", " such as é and ö, ",
          "may create false warnings."},
         {}},
        {"Restore Defaults button (on the Start Screen)",
         {"Scanproof saves details of options you have selected ",
          "and recent scans you have verified in its settings file ", SettingsFile, ". ",
          "Click on this button to clear all Scanproof details ", "from the settings file. ",
          "It asks first, and keeps a copy of the settings it clears beside that file, ",
          "so that they can be brought back."},
         {}},
        {"N key or Next changed entry (menu option)",
         {"After a reload, this moves the box to the next entry that was added ",
          "or altered in the transcription file, so that you only need to check ",
          "your corrections. After the last changed entry it starts again ", "with the first."},
         {Qt::Key_N}},
        {"D and SHIFT+D keys or Next and Previous doubtful entry (menu options)",
         {"Once the columns are calibrated the printed page is read in the background ",
          "(the footer shows how far). Where the print seems to differ from the typing, ",
          "the box shows \"Print reads:\" and what it reads. D goes to the next such entry, ",
          "SHIFT+D to the previous one. The reading can be wrong: it points at entries ",
          "worth a second look. The Statistics window's Doubtful Entries lists them."},
         {Qt::Key_D, Qt::SHIFT | Qt::Key_D}},
        {"F5 to F10 keys, Auto levels and Adjust image (menu options)",
         {"For a faint or dark scan: F5 and F6 make it darker or brighter, ",
          "F7 and F8 lower or raise its contrast, and F9 and F10 its gamma (the middle greys). ",
          "Auto levels stretches the scan's own greys from black to white. ",
          "Adjust image shows them all on sliders, with Reset. ",
          "They are remembered for each scan; the scan file itself is never changed."},
         {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F10}},
        // The pages of what the program has beyond the pages above.
        {"F1 key or Commands help (menu option)",
         {"This opens this Help window. It can stay open beside the main window ",
          "while you work: PREVIOUS and NEXT leaf through the pages, and HIDE ",
          "puts it away until F1 brings it back on the page you left."},
         {Qt::Key_F1}},
        {"ALT+D keys (the Diagnostics box)",
         {"ALT and D together show or hide the box called Test at the top right of ",
          "the scan: the figures the box is placed by, for reporting a box that ",
          "does not line up. Sizes are in twips (1440 to the inch). ",
          "Screen Height/Width: the whole screen. ",
          "TwipsPerPixel Y/X: twips to a screen pixel, down and across. ",
          "Main Form Height/Width, Top/Left: the main window's size and place. ",
          "Graphics Height/Width, Top/Left: the scan's view in the window. ",
          "The next page explains the lines below."},
         {Qt::ALT | Qt::Key_D}},
        {"The Diagnostics box (ALT+D), continued",
         {"im.ScrollY/X: the view's scroll, in pixels, then twips. Orange box Y/X: ",
          "the box's place on the zoomed scan, scrolling aside; relative to control: ",
          "its place in the view; Height/Width: its size; width NameBox/DistBox: its ",
          "two texts. Image Height/Width: the scan at its own size; modified by zoom: ",
          "as shown. Image Zoom / Rotation: the zoom (1.00: own size), the turn in ",
          "degrees. tabFname/tabAge/tabDist: the text columns of the forenames, the ",
          "third column and the district."},
         {}},
        {"L and R buttons (Rotate)",
         {"If the page was scanned askew, the L and R buttons under the scan turn ",
          "it a little anticlockwise or clockwise, 0.4 degrees a click, always ",
          "counted from the scan as loaded; a note may say which button ",
          "straightens it. The calibration does not turn with the scan: then ",
          "press C to line the box up again. The turn is not remembered."},
         {}},
        {"Image Options (menu options)",
         {"Negative shows the scan white on black, Mirror image flipped left to ",
          "right; click again to undo. With Magnifier ticked, hold the left mouse ",
          "button on the scan to see the part under the pointer twice as large. ",
          "Anti alias keeps a scan shown small clear, Smoothing blends the dots of ",
          "one shown large. Zoom holds Zoom in and out. All but Mirror image are ",
          "remembered. For brightness, contrast and gamma see the page of F5 to F10."},
         {}},
        {"A and S keys (or Adjust columns buttons)",
         {"Where the period's print sets the third column (age, mother's maiden ",
          "name or spouse's surname) or the district at a fixed place, the < and > ",
          "buttons under Adjust columns move it one character left or right in the ",
          "box: those under Age or MdnN the third column, those under Dist the ",
          "district. A and SHIFT plus A move the third column right and left, ",
          "S and SHIFT plus S the district."},
         {Qt::Key_A, Qt::SHIFT | Qt::Key_A, Qt::Key_S, Qt::SHIFT | Qt::Key_S}},
        {"Load new scan (menu option)",
         {"This ends the checking of the scan shown and takes you back to the ",
          "start screen for the next scan and its transcription. The settings are ",
          "saved first, with this scan's calibration and its flagged records, so ",
          "that when you open the scan again each stage of the calibration proposes ",
          "its place (ENTER confirms it) and the flags are back. It cannot be used ", "during calibration."},
         {}},
        {"Image properties (menu option)",
         {"This shows the scan's file, its format, its size in pixels, its colour ",
          "depth and resolution, the size of the file, and the zoom and turn ", "it is shown at."},
         {}},
    };
    // Handed out by reference, so asking for the count or for one page does not copy the whole
    // table.
    return pages;
}

} // namespace

// Taken from the table itself, so a row added or removed needs no number changed here. The cast
// narrows the vector's unsigned size to the int that page numbers use, which lets page() compare
// it with a negative number without a surprise.
int count() {
    return int(rows().size());
}

// Works out a path and nothing more: neither the folder nor the file is created or looked for, so
// the result may name a file that does not exist yet.
QString defaultSettingsFile() {
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An unset and an empty variable both arrive here as an empty string and lead to the .config
    // folder in the user's home. A relative value is passed over in the same way, as the XDG
    // convention asks; otherwise the settings would depend on the folder the program was started
    // from. With the variable set to "cfg" the result is therefore
    // ~/.config/Scanproof/Scanproof.conf.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    // Cleaning removes doubled separators and dot parts, so that one file is written one way. A
    // variable of "/data/cfg/" first gives "/data/cfg//Scanproof/Scanproof.conf" and comes out as
    // "/data/cfg/Scanproof/Scanproof.conf".
    return QDir::cleanPath(config + QStringLiteral("/Scanproof/Scanproof.conf"));
}

// Builds the page afresh at each call and returns it by value, so the caller may change or keep it
// without touching the table. settingsFile goes into the text just as it is given; an empty one
// leaves a gap in the sentence.
Page page(int number, const QString &settingsFile) {
    // A number outside the table, such as -1 or count() itself, gives a Page with empty title,
    // text and keys. The caller has to stop or wrap around at the ends itself; there is no
    // wrapping here.
    if (number < 0 || number >= count())
        return {};
    const PageRow &row = rows()[number];
    // The title and the keys are complete at once; the text starts empty and grows in the loop
    // below. The literals hold characters beyond ASCII, such as the é and ö on the page of the
    // Statistics screen's buttons, hence the decoding from UTF-8.
    Page p{QString::fromUtf8(row.title), QString(), row.keys};
    // Both marks are tested before the piece is read as text. The tests compare addresses, and
    // their order matters little, but they must come before fromUtf8, which would turn a null
    // pointer into an empty string and lose the path without any error. For the page of Restore
    // Defaults, the piece "... in its settings file " is followed by the null mark, which becomes
    // settingsFile, and then by ". ". The manual's path is asked for at the time of the call, so
    // it is the one that holds for the running program.
    for (const char *piece : row.text)
        p.text += piece == SettingsFile ? settingsFile
                  : piece == Manual     ? ManualFile::path()
                                        : QString::fromUtf8(piece);
    return p;
}

} // namespace HelpPages

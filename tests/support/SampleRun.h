#pragma once

// For the tests that open the sample page maker's pages (they compile SamplePages.cpp in).

#include "AppRun.h"
#include "SamplePages.h"

// The layout a sample page needs: the scan-type dialog's page option, column option and check box,
// and the columns and scan type they give.
struct SampleLayout {
    int page = 1;
    int columnOption = 3;
    bool surnameOwnLine = false;
    int numColumns = 3;
    int scanType = 1;

    ScanTypeChooser::Choice choice() const {
        return {columnOption <= 3 ? columnOption : 2 * (columnOption - 3), page, surnameOwnLine};
    }
};

// The layout of a whole page (or two, a scan of facing pages) of a period's index, as its print has
// it: one column until 1865, three until the middle of 1910, two after; surnames on lines of their own
// from the June quarter of 1963. quarter is 0 for the annual indexes.
inline SampleLayout layoutOfPeriod(int year, int quarter, int pages) {
    const int key = year * 10 + quarter;
    const int columns = key < 18661 ? 1 : key < 19103 ? 3 : 2;
    const bool ownLine = key >= 19632;
    if (pages == 2)
        return {7, columns + 3, ownLine, 2 * columns, 40};
    return {1, columns, ownLine, columns, 1};
}

// The layout of a drawn page: the columns and headings of its print, and the part of the page or
// pages that its scan and transcription cover (the dialog's page options 2 to 6 for the halves and
// thirds, 8 and 9 for one page of two, counted in double-page columns).
inline SampleLayout layoutOf(const SamplePages::Sample &s) {
    const int columns = s.style.columnsPerPage;
    const bool ownLine = s.style.surnameOwnLine;
    if (s.pages.size() == 2) {
        if (s.transcribedPage == 1 || s.transcribedPage == 2)
            return {7 + s.transcribedPage, columns + 3, ownLine, columns, 40 + s.transcribedPage};
        return {7, columns + 3, ownLine, 2 * columns, 40};
    }
    if (s.lonePage) // left as the period takes it: the left-hand page of a two-page scan
        return {8, columns + 3, ownLine, columns, 41};
    const int page = s.part == 21 ? 2 : s.part == 22 ? 3 : s.part >= 31 && s.part <= 33 ? s.part - 27 : 1;
    return {page, columns, ownLine, columns, page == 1 ? 1 : s.part};
}

// A whole run in which every question is answered as a user going on would, and the scan-type
// question with the sample's layout.
struct SampleRun : AppRun {
    SampleRun(const QString &storePath, const SampleLayout &layout) : AppRun(storePath) {
        prompt.fallback = [](const ScriptedPrompt::Asked &a) {
            return a.buttons == Prompt::Buttons::Ok || a.buttons == Prompt::Buttons::OkCancel
                       ? Prompt::Answer::Ok
                       : Prompt::Answer::Yes;
        };
        answerScanTypes(layout.choice());
    }
    // Clicks a button when it is there and enabled; false when it is not.
    bool tryClick(const char *button) {
        auto *b = window()->findChild<QAbstractButton *>(QLatin1String(button));
        if (!b || !b->isEnabled())
            return false;
        QTest::mouseClick(b, Qt::LeftButton);
        return true;
    }
};

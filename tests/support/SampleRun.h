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

inline SampleLayout layoutOf(const SamplePages::Sample &s) {
    if (s.year == 1840)
        return {1, 1, false, 1, 1};
    if (s.year == 1995)
        return {1, 2, true, 2, 1};
    if (s.pages.size() == 2)
        return {7, 6, false, 6, 40};
    return {1, 3, false, 3, 1};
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

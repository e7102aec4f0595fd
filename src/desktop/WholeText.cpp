/*
 * Measures the height a label's text needs and enlarges the label by the shortfall, never
 * shrinking it.
 */
#include "desktop/WholeText.h"

#include <QLabel>

namespace WholeText {

int neededHeight(const QLabel &label) {
    return label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height();
}

int growDown(QLabel &label) {
    const int grow = neededHeight(label) - label.height();
    if (grow <= 0)
        return 0;
    // Height 40 and need 52 give 12.
    label.resize(label.width(), label.height() + grow);
    return grow;
}

} // namespace WholeText

#pragma once

class QDialog;

// Every modal window of the program's own (the About box) is shown through this, so that a test can
// look at it and close it without anything blocking.
class DialogRunner {
public:
    virtual ~DialogRunner() = default;
    // Shows dialog modal and returns its result when it is closed.
    virtual int run(QDialog &dialog) = 0;
};

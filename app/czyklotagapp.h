#pragma once
// The application object: prepares Qt for the program, runs the main dialog modally and lets
// the program end when the dialog closes, whatever its result.

class CZyklotagApp {
public:
    CZyklotagApp();
    ~CZyklotagApp();

    CZyklotagApp(const CZyklotagApp&) = delete;
    CZyklotagApp& operator=(const CZyklotagApp&) = delete;

    // The start-up. Needs a QApplication. Returns false: the dialog has already run, no event
    // loop of the application's own follows and the program ends.
    bool InitInstance();
};

#pragma once

#include <QApplication>

class TErrorDisplay;

// The application object of a window program: no exception crosses Qt's event loop; one that
// reaches it goes to the program's error display.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    void SetErrorDisplay(const TErrorDisplay* display) { fDisplay = display; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    const TErrorDisplay* fDisplay = nullptr;
};

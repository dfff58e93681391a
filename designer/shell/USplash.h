#pragma once

#include <QWidget>

class QLabel;

// The window shown while the designer starts: the product picture and the version.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    QLabel* lbVersion;
};

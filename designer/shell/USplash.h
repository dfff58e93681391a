#pragma once

#include <QWidget>

class QLabel;
class QPixmap;

// The product picture, 538 by 413.
QPixmap ProductPicture();

// The window shown while the designer starts: the product picture and the version.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);

    QLabel* lbVersion;
};

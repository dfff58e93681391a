#pragma once

#include "RuntimeResources.h"

#include <QWidget>

class QLabel;

// The window shown while the application starts: the application's splash picture (or the
// built-in one), its name and a link to the maker's page.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    explicit TfrmSplash(const TSplashPicture& picture, QWidget* parent = nullptr);

    QLabel* img;    // a JPEG picture, or the built-in one
    QLabel* imgPNG; // a PNG picture
    QLabel* lbTitle;
    QLabel* lbLink;
};

#pragma once

#include <QIcon>
#include <QStyle>

// The style's standard picture, read from the style only when first drawn: the style reads every
// size of a picture at once, which a start-up would pay for each command and object button
// that it does not show yet.
QIcon StandardIcon(QStyle::StandardPixmap picture);

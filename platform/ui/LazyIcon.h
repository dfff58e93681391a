#pragma once

#include <QIcon>
#include <QStyle>
#include <functional>

// An icon made by `make` only when first drawn: a start-up then pays only for the pictures it
// shows (the style reads every size of a standard picture at once, and the first picture read
// loads every picture format).
QIcon LazyIcon(std::function<QIcon()> make);

// The style's standard picture, as a LazyIcon.
QIcon StandardIcon(QStyle::StandardPixmap picture);

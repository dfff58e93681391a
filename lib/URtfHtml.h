#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

// A picture of the text: its PNG bytes and its size on screen in pixels.
struct TRtfPicture {
    QByteArray Png;
    int Width = 0;
    int Height = 0;
};

// The address an image element of the HTML gets for a picture (its index counts from 0).
using TRtfImageSource = std::function<QString(const TRtfPicture& picture, int index)>;

// Turns RTF into an HTML page (UTF-8, its charset declared): paragraphs with their alignment,
// bold, italic, underline, font sizes, colours, \'hh read as Windows-1252, \uN with its
// fallback, line breaks and tabs, and PNG pictures as `<img width=W height=H alt="" hspace=1
// vspace=1 src="...">` (the source "#" without `imageSource`). Unknown control words and
// destinations are skipped; an unbalanced or truncated text ends where its bytes end. Groups
// nested more than 1000 deep are read flat, as parts of the group around them.
QString RtfToHtml(const QByteArray& rtf, const TRtfImageSource& imageSource = {});

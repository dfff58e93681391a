#pragma once

#include <QString>
#include <QUrl>

// A plain HTTP GET that waits, pumping events, for at most `timeoutMs`. The body when the
// server answered 200 with at most `maxBytes` bytes; an empty text on any failure (no answer,
// an error status, a time-out, a longer body).
QString HttpGetText(const QUrl& url, int timeoutMs, qint64 maxBytes);

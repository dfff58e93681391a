#pragma once

#include <QByteArray>
#include <QString>

// True for an http:// or https:// address.
bool IsWebAddress(const QString& url);

struct THttpAnswer {
    bool Ok = false; // a 2xx answer arrived in time
    QByteArray Body;
};

// An HTTP GET of a web address with the scripts' user agent, nothing written to a cache,
// waited on without user input until `timeoutMs`. Any other address, an error, a time-out or
// an answer outside 2xx gives Ok false and no body.
THttpAnswer HTTPGet(const QString& url, int timeoutMs = 10000);

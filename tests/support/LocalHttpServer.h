#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>

// An HTTP server on 127.0.0.1 for the tests: answers every request with `Status` and `Body`, or
// not at all when `Silent`. Keeps the request lines it read.
class TLocalHttpServer : public QTcpServer {
public:
    TLocalHttpServer();
    QString Host() const; // "127.0.0.1:<port>"

    int Status = 200;
    QByteArray Body;
    bool Silent = false;
    QStringList Requests; // "GET /path HTTP/1.1"
    QByteArrayList RawRequests; // the whole requests, headers included

protected:
    void incomingConnection(qintptr socket) override;
};

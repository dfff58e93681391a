/*
 * Serves canned HTTP answers on the loopback interface for tests, each connection getting a socket
 * owned by the server and freed on disconnect. Once a read holds the blank line that ends the
 * headers, the request line and the whole request are recorded. Then, unless Silent, one response
 * with Status and Body is written and the connection is closed.
 */
#include "LocalHttpServer.h"

#include <QTcpSocket>
#include <stdexcept>

TLocalHttpServer::TLocalHttpServer()
{
    if (!listen(QHostAddress::LocalHost))
        throw std::runtime_error("cannot listen on 127.0.0.1");
}

QString TLocalHttpServer::Host() const
{
    return QStringLiteral("127.0.0.1:%1").arg(serverPort());
}

void TLocalHttpServer::incomingConnection(qintptr descriptor)
{
    auto socket = new QTcpSocket(this);
    socket->setSocketDescriptor(descriptor);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        const QByteArray request = socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        Requests << QString::fromLatin1(request.left(request.indexOf("\r\n")));
        RawRequests << request;
        if (Silent)
            return;
        socket->write("HTTP/1.1 " + QByteArray::number(Status) + " X\r\nContent-Type: text/plain\r\nContent-Length: "
            + QByteArray::number(Body.size()) + "\r\nConnection: close\r\n\r\n" + Body);
        socket->disconnectFromHost();
    });
}

/*
 * Performs one blocking GET by running a local event loop until the reply finishes or the timer
 * aborts it. The body grows as data arrives and the reply is aborted once it passes the limit;
 * redirects are not followed and nothing is saved to the cache. Any error, abort, status other
 * than 200 or oversize body gives an empty text.
 */
#include "HttpGet.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

QString HttpGetText(const QUrl& url, int timeoutMs, qint64 maxBytes)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // A redirect answer has a status other than 200, so it gives an empty text.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = manager.get(request);
    QByteArray body;
    bool tooLong = false;
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        // Asks for at most one byte past the limit, so an oversize body is seen without reading it
        // all: with maxBytes 100 and 100 bytes held, one more is read.
        body += reply->read(maxBytes + 1 - body.size());
        if (body.size() > maxBytes) {
            tooLong = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A time-out aborts the reply, which ends the loop through finished and leaves an error.
    QTimer::singleShot(timeoutMs, &loop, [reply] { reply->abort(); });
    // The reply may already be finished, and quit would then never come.
    if (!reply->isFinished())
        loop.exec();
    // Collects data that arrived after the last readyRead.
    if (!tooLong && reply->error() == QNetworkReply::NoError)
        body += reply->read(maxBytes + 1 - body.size());
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const bool ok = !tooLong && body.size() <= maxBytes && reply->error() == QNetworkReply::NoError && status == 200;
    reply->deleteLater();
    return ok ? QString::fromUtf8(body) : QString();
}

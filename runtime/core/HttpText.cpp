/*
 * Fetches a web address synchronously. The request runs on a local network manager while a local
 * event loop waits for the reply or the time-out, and only a 2xx reply without a network error
 * yields the body.
 */
#include "HttpText.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

bool IsWebAddress(const QString& url)
{
    // StrictMode makes a malformed address invalid instead of tolerating it; a host and one of the
    // two web schemes are also required.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && !parsed.host().isEmpty() && (scheme == "http" || scheme == "https");
}

THttpAnswer HTTPGet(const QString& url, int timeoutMs)
{
    THttpAnswer answer;
    if (!IsWebAddress(url))
        return answer;
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(url.trimmed()));
    request.setHeader(QNetworkRequest::UserAgentHeader,
        QStringLiteral("Mozilla/4.0 (compatible; MSIE 8.0; Windows NT 6.1; Trident/4.0; SLCC2; .NET CLR "
                       "2.0.50727; .NET CLR 3.5.30729; .NET CLR 3.0.30729)"));
    request.setRawHeader("Connection", "Keep-Alive");
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setTransferTimeout(timeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Aborting makes the reply emit finished, which quits the loop, so the wait ends after about
    // timeoutMs even when the transfer timeout has not fired.
    QTimer::singleShot(timeoutMs, &loop, [reply] { reply->abort(); });
    // A reply that has already finished will not emit finished again, so the loop is entered only
    // while it is still pending.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    // A failed or aborted reply carries no status attribute, which toInt turns into 0, outside the
    // accepted range.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        answer.Ok = true;
        answer.Body = reply->readAll();
    }
    delete reply;
    return answer;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

struct _http_s;

using TPrintOptions = QList<std::pair<QByteArray, QByteArray>>; // name, value

// A PDF document sent to a printer of the system's print service a piece at a time. The
// job is made with the printer's own options, then `options`; a document that is not ended
// by Finish (dropped, cancelled) is cancelled with its job. Raises EZidoError when the service
// refuses.
class TPrintServiceJob {
public:
    TPrintServiceJob(const QString& printer, const QString& title, const TPrintOptions& options);
    ~TPrintServiceJob();
    TPrintServiceJob(const TPrintServiceJob&) = delete;
    TPrintServiceJob& operator=(const TPrintServiceJob&) = delete;

    void Write(const char* data, qsizetype size);
    void Finish();

private:
    void Start(const QString& title, const TPrintOptions& options);
    void Release();
    [[noreturn]] void Failed() const;

    QByteArray fPrinter, fInstance;
    _http_s* fHttp = nullptr;
    int fJob = 0;
    bool fFinished = false;
};

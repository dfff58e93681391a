#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every error the programs raise: a message already translated for the user, and
// optional details for the curious (an engine's own words), never shown as the message.
class EZidoError : public std::exception {
public:
    explicit EZidoError(const QString& message, const QString& details = QString());
    const QString& Message() const noexcept { return fMessage; }
    const QString& Details() const noexcept { return fDetails; }
    const char* what() const noexcept override { return fUtf8.constData(); }

private:
    QString fMessage;
    QString fDetails;
    QByteArray fUtf8;
};

// A refusal that has already been shown (or needs no message): error displays ignore it.
class EAbort : public EZidoError {
public:
    EAbort();
};

// Message and details of any exception, for the one error display of a program.
QString ExceptionMessage(const std::exception& e);
QString DetailsOf(const std::exception& e);

#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// Base of every error the programs raise: a message already translated for the user.
class EZidoError : public std::exception {
public:
    explicit EZidoError(const QString& message);
    const QString& Message() const noexcept { return fMessage; }
    const char* what() const noexcept override { return fUtf8.constData(); }

private:
    QString fMessage;
    QByteArray fUtf8;
};

// A refusal that has already been shown (or needs no message): error displays ignore it.
class EAbort : public EZidoError {
public:
    EAbort();
};

// Message of any exception, for the one error display of a program.
QString ExceptionMessage(const std::exception& e);

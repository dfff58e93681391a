#pragma once

#include <QTranslator>

// Gives Qt's standard button texts (OK, Yes, No, Cancel...) from section "Buttons" of the
// loaded language; texts the language lacks stay Qt's own.
class TLanguageTranslator : public QTranslator {
    Q_OBJECT
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
        int n = -1) const override;
};

#pragma once

#include <QColor>
#include <QToolButton>

// A button that shows a colour and lets the user choose another.
class TColorButton : public QToolButton {
    Q_OBJECT

public:
    explicit TColorButton(QWidget* parent = nullptr);

    QColor Color() const { return fColor; }
    void SetColor(const QColor& color); // without the signal

signals:
    void ColorChanged(); // the user chose a colour

private:
    QColor fColor = Qt::black;
};

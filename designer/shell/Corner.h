#pragma once

#include <QPointer>
#include <QWidget>

// The marker beside the pressed button of the file panel: a triangle pointing at the button,
// in the skin's highlight colour.
class TCorner : public QWidget {
public:
    explicit TCorner(QWidget* panel);
    void Follow(QWidget* button); // placed beside it, also when it moves or changes size

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    QPointer<QWidget> fButton;
};

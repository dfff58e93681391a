#pragma once

#include "TGraphicControl.h"

// The dotted rectangle of a rubber band and of a group of selected controls. Disabled: the
// design surface never hands it the mouse.
class TGroupRectangle : public TGraphicControl {
    Q_OBJECT

public:
    explicit TGroupRectangle(QWidget* parent = nullptr);

    void SetPenColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fPenColor = Qt::black;
};

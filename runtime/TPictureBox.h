#pragma once

#include "UFieldTypes.h"

#include <QPixmap>
#include <QWidget>
#include <functional>

// A picture shown inside the widget by the placement flags of a fixed picture.
class TPictureBox : public QWidget {
public:
    TPictureBox(const QPixmap& picture, TPictureAttrs attrs, QWidget* parent = nullptr);
    const QPixmap& Picture() const { return fPicture; }
    void SetPicture(const QPixmap& picture);
    std::function<void()> OnClick, OnDblClick;

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap fPicture;
    TPictureAttrs fAttrs;
};

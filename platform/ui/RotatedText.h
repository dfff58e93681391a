#pragma once

#include <QPointer>
#include <QString>
#include <QToolButton>

class QLabel;
class QPainter;
class QRect;

// Draws `text` in the painter's font and pen turned a quarter counter-clockwise, read from the
// bottom up, centred in `area`.
void DrawRotatedText(QPainter& painter, const QRect& area, const QString& text);

// A tall button that shows the text of a label turned upward, as the collapsed strip of a side
// panel shows the panel's header; it reads the label's text each time it paints.
class TRotatedTextButton : public QToolButton {
    Q_OBJECT
public:
    explicit TRotatedTextButton(const QLabel* header, QWidget* parent = nullptr);
    QString ShownText() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<const QLabel> fHeader;
};

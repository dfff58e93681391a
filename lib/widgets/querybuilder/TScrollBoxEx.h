#pragma once

#include <QScrollArea>
#include <functional>

// The canvas of the diagram: table windows are its children, links are painted on it.
class TDiagramCanvas : public QWidget {
    Q_OBJECT
public:
    explicit TDiagramCanvas(QWidget* parent);

    std::function<void(QPainter&, const QRect& clip)> OnPaint;
    std::function<void(QMouseEvent*)> OnMouseDown;
    std::function<void(QMouseEvent*)> OnDblClick;
    std::function<QString(QPoint at)> OnHint; // the tip at a point, empty for none
    std::function<void(const QString& table, QPoint at)> OnDropTable;

    void FitChildren(); // grows to hold every table window

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

// The scrolling diagram of the query builder, in the button-shadow colour.
class TScrollBoxEx : public QScrollArea {
    Q_OBJECT
public:
    explicit TScrollBoxEx(QWidget* parent);
    TDiagramCanvas* Canvas() const { return fCanvas; }

    // The drag data of a table of the table list.
    static QString TableMime();

private:
    TDiagramCanvas* fCanvas;
};

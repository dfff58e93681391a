#pragma once

#include <QTableWidget>

class TSQLGrid;

// The columns grid on screen: the row titles in the vertical header, one table column per
// grid column from 1. Dragging a header section moves the query's column, so what the user
// sees is the SELECT order; only the caption row is edited (a click or a key typed on a caption
// opens it), and "[" and "]" cannot be typed.
class TSQLGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit TSQLGridView(QWidget* parent);

    void Show(const TSQLGrid& grid);
    void EditCaption(int col); // grid column from 1
    int ClickedColumn = -1;    // grid column of the last click

signals:
    void ColumnMoved(int from, int to); // grid columns from 1
    void CaptionEdited(int col, const QString& caption);
    void CellClicked(int col, int row, QPoint globalPos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void SectionMoved(int logical, int oldVisual, int newVisual);
};

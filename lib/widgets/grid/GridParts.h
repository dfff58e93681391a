#pragma once

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <optional>

class TDBGridEx;

// Titles with the grid's marks: filter square, sort arrow, menu dot, and the menu button
// under the mouse. A click sorts, a click on the menu button or a right click opens the menu.
class TGridHeader : public QHeaderView {
public:
    explicit TGridHeader(TDBGridEx& grid);
    static constexpr int MenuButtonWidth = 11;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool InMenuButton(const QPoint& pos, int logical) const;
    TDBGridEx& fGrid;
    int fHot = -1;
    int fPressed = -1;
    QPoint fPressPos;
    int fPressSize = 0;
    int fPressVisual = -1;
};

// The indicator column: a section per row, too narrow for a number, marked with a triangle on
// the current row.
class TGridIndicator : public QHeaderView {
public:
    explicit TGridIndicator(TDBGridEx& grid);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    TDBGridEx& fGrid;
};

// The indicator's title: a triangle that opens the global menu.
class TGridCorner : public QWidget {
public:
    explicit TGridCorner(TDBGridEx& grid);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TDBGridEx& fGrid;
};

// The date pop-up of a date column's cell: it opens on the cell's date, empty for none (its
// calendar then on today, a date typed then starting from today's), and gives a date only once
// the user has changed, typed or chosen one, with the cell's time kept.
class TGridDateEdit : public QDateEdit {
public:
    explicit TGridDateEdit(QWidget* parent);
    void Load(const QDateTime& value); // invalid: none
    bool IsEmpty() const { return date() == minimumDate(); } // the minimum stands for none
    std::optional<QDateTime> Chosen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTime fTime;
    bool fChosen = false;
};

// The list of a lookup cell. Keys (a letter, the arrows) and the wheel move its choice and leave
// the cell editing: Return or leaving the cell writes it. A choice in its pop-up list is written
// at once (`Chosen`).
class TGridLookupEdit : public QComboBox {
    Q_OBJECT
public:
    explicit TGridLookupEdit(QWidget* parent);

signals:
    void Chosen();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool fMoving = false;
};

// Cells drawn by their column's style, the alternate colour on the 1st, 3rd... records.
class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(TDBGridEx& grid);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
        const QModelIndex& index) override;

    // The level bar's frame and filled part in a cell (empty when the column draws no bar).
    static std::pair<QRect, QRect> LevelBar(const QRect& cell, int textWidth, Qt::Alignment alignment, int minValue,
        int maxValue, int value);

private:
    TDBGridEx& fGrid;
};

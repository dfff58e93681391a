#pragma once

#include "TGraphicControl.h"

#include <QFlags>
#include <QList>
#include <QPointer>

enum class TGridDisplay { gdLine, gdDot, gdSheet };

enum class TGridOption { goEditSelect = 1 };
Q_DECLARE_FLAGS(TGridOptions, TGridOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TGridOptions)

// The background of a design panel: lines or dots at the sizer's snap step. It fills its
// parent and lies behind the design controls; its clicks count as clicks on the empty panel.
// Its own shown flag only stops the painting: a grid not shown still takes clicks. With
// goEditSelect the user marks grid points by clicking them.
class TGrid : public TGraphicControl {
    Q_OBJECT

public:
    explicit TGrid(QWidget* parent = nullptr);

    QColor Color() const { return fColor; }
    void SetColor(const QColor& color);
    TGridDisplay Display() const { return fDisplay; }
    void SetDisplay(TGridDisplay display);
    int StepX() const { return fStepX; }
    int StepY() const { return fStepY; }
    void SetStepX(int step); // at least 5
    void SetStepY(int step);
    TGridOptions Options() const { return fOptions; }
    void SetOptions(TGridOptions options);
    bool Shown() const { return fShown; }
    void SetShown(bool shown);
    // Fills the parent and follows its size.
    bool AlignClient() const { return fAlignClient; }
    void SetAlignClient(bool alignClient);

    int ColCount() const;
    int RowCount() const;
    void SetColCount(int count);
    void SetRowCount(int count);

    // Marked points, each as column + row * 256.
    const QList<int>& Marks() const { return fMarks; }
    // The grid point under the pointer, -1 when none.
    int HotCol() const { return fHotCol; }
    int HotRow() const { return fHotRow; }

    void Click() override;
    void MouseMove(QPoint pos) override;

signals:
    void MouseMoved(QPoint pos);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FollowParent();

    QColor fColor = Qt::black;
    TGridDisplay fDisplay = TGridDisplay::gdLine;
    int fStepX = 10;
    int fStepY = 10;
    TGridOptions fOptions;
    bool fShown = true;
    bool fAlignClient = false;
    QList<int> fMarks;
    int fHotCol = -1;
    int fHotRow = -1;
    QPointer<QWidget> fWatched;
};

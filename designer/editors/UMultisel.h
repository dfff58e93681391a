#pragma once

#include "TGroupRectangle.h"
#include "UMultiselGeometry.h"

#include <QObject>
#include <QPointer>
#include <QRect>

class QWidget;
class TGraphicControlMultiSel;
class TObjectSizer;

// The multiple selection of one editor window: a rubber band drawn on the container, Shift or
// Ctrl selection, select-all, a group rectangle that the sizer moves and scales as one, the
// arrow keys through the editor's keyboard target (a widget named "ZAC" inside the form) and
// the alignment and spacing commands. The selectable controls are the design controls among
// the container's children.
class TMultisel : public QObject {
    Q_OBJECT

public:
    TMultisel(QWidget* form, TObjectSizer* sizer);

    QWidget* Container() const { return fContainer; }
    void SetContainer(QWidget* container);

    TGroupRectangle* GroupRectangle() const { return fGroup; }
    QRect RememberedGroup() const { return fGroupBounds; }
    bool MultiSelectMode() const { return fMultiSelect; }
    bool Banding() const { return fBanding; }
    bool IsGroupAttached() const;

    void EndRubberBand() { fBanding = false; }
    void SelectInRubberBand();
    void UpdateGroup();
    void ClearSelection();
    void ScaleGroup();
    void SelectAll();

    void AlignLeft() { Align(TAlignCommand::AlignLeft); }
    void AlignRight() { Align(TAlignCommand::AlignRight); }
    void AlignTop() { Align(TAlignCommand::AlignTop); }
    void AlignBottom() { Align(TAlignCommand::AlignBottom); }
    void CenterHorizontally() { Align(TAlignCommand::CenterHorizontally); }
    void CenterVertically() { Align(TAlignCommand::CenterVertically); }
    void AlignMiddles() { Align(TAlignCommand::AlignMiddles); }
    void SpaceHorizontally() { Align(TAlignCommand::SpaceHorizontally); }
    void SpaceVertically() { Align(TAlignCommand::SpaceVertically); }

    // A key of the keyboard target; an arrow key it used comes back as 0.
    void KeyDown(int& key, Qt::KeyboardModifiers shift);
    void KeyUp(int& key, Qt::KeyboardModifiers shift);

protected:
    // Every event of the program: presses on the container and keys of the keyboard target.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Align(TAlignCommand command);
    QList<TGraphicControlMultiSel*> Selectable() const;
    QList<TGraphicControlMultiSel*> SelectedControls() const;
    TGraphicControlMultiSel* FramedSelectable() const;
    TGroupRectangle* Group();
    bool GroupShown() const;
    void ShowGroup(const QRect& bounds);
    void HideGroup();
    void StartBand(QPoint p);

    QPointer<QWidget> fForm;
    QPointer<TObjectSizer> fSizer;
    QPointer<QWidget> fContainer;
    QPointer<TGroupRectangle> fGroup;
    QRect fGroupBounds;
    int fBandLeft = 0, fBandTop = 0, fBandWidth = 0, fBandHeight = 0; // width and height may be < 0
    bool fDrawingBand = false;
    bool fBanding = false;
    bool fMultiSelect = false;
    bool fNudged = false;
};

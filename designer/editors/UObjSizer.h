#pragma once

#include "UObjSizerGeometry.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class TGraphicControl;

// A transparent sheet over a design panel on which the sizer draws the outline of a drag.
// It never takes the mouse.
class TOverlay : public QWidget {
    Q_OBJECT

public:
    explicit TOverlay(QWidget* parent = nullptr);

    // Draws the control's future rectangle for frame bounds in parent coordinates, in place of
    // the last one.
    void DrawOutline(const QRect& frame);
    void ForgetOutline();
    std::optional<QRect> Outline() const { return fOutline; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRegion OutlineRegion() const;

    std::optional<QRect> fOutline; // frame bounds
};

// The frame with eight handles around the one control being edited on a design panel. A drag
// inside moves the control, a drag on a handle sizes it; while the mouse moves only an outline
// is drawn, and the control moves once, on release.
//
// The sizer and its overlay sit on the framed control's parent; when that parent goes away they
// return to the sizer's owner, and when the framed control goes away the sizer detaches.
class TObjectSizer : public QWidget {
    Q_OBJECT

public:
    explicit TObjectSizer(QWidget* owner);
    ~TObjectSizer() override;

    bool Active() const { return fActive; }
    void SetActive(bool active) { fActive = active; }
    bool Attached() const { return fChild != nullptr; }
    TGraphicControl* ChildControl() const { return fChild; }
    QColor Color() const { return fColor; }
    void SetColor(const QColor& color);
    bool Locked() const { return fLocked; }
    void SetLocked(bool locked);
    bool Magnetic() const { return fSnap.Magnetic; }
    void SetMagnetic(bool magnetic) { fSnap.Magnetic = magnetic; }
    int MagneticStepX() const { return fSnap.StepX; }
    int MagneticStepY() const { return fSnap.StepY; }
    void SetMagneticStepX(int step) { fSnap.StepX = step; }
    void SetMagneticStepY(int step) { fSnap.StepY = step; }
    bool OverlayRefresh() const { return fOverlayRefresh; }
    void SetOverlayRefresh(bool refresh) { fOverlayRefresh = refresh; }
    Qt::CursorShape DragCursor() const { return fDragCursor; }
    void SetDragCursor(Qt::CursorShape cursor) { fDragCursor = cursor; }
    TOverlay* Overlay() const { return fOverlay; }

    // Frames a control; a control without a parent cannot be framed.
    void Attach(TGraphicControl* control);
    void Detach();
    // Frames the attached control again after code changed its bounds.
    void Refit();

    // The frame's bounds, and with them the framed control's; never below the minimum size.
    void SetBounds(const QRect& frame);
    void SetLeft(int left);
    void SetTop(int top);
    void SetWidth(int width);
    void SetHeight(int height);

    QPoint GridPoint(QPoint p) const { return ::GridPoint(fSnap, p); }
    QRect DragBounds(QPoint p) const;
    THandleKind HandleKind() const { return fKind; }
    bool Dragging() const { return fDragging; }

signals:
    void OnAttach();
    void OnDetach();
    void OnEndDrag();
    void Clicked();
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Release();
    void ChildDestroyed();
    void ParentDestroyed();
    void TrackHandle(QPoint p);
    QPoint ClampToParent(QPoint p) const;
    // Whether the pointer has gone the platform's drag distance from where it was pressed: a
    // press and release closer than that is a click, which leaves the control where it is.
    bool PastDragDistance(QPoint p);
    void MoveOverlayTo(QWidget* panel);

    QPointer<QWidget> fOwner;
    QPointer<TGraphicControl> fChild;
    QPointer<TOverlay> fOverlay;
    QMetaObject::Connection fChildWatch;
    QMetaObject::Connection fParentWatch;
    bool fActive = true;
    QColor fColor = Qt::black;
    bool fLocked = false;
    TSnap fSnap;
    bool fOverlayRefresh = false;
    Qt::CursorShape fDragCursor = Qt::DragMoveCursor;
    THandleKind fKind = THandleKind::Move;
    QPoint fAnchor;
    QPoint fPressPoint;
    bool fDragging = false;
    bool fMoved = false;
    bool fClickPending = false;
};

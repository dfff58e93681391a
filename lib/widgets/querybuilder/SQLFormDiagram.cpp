// The table diagram of the query builder: table windows, links and their dialog.
#include "LinkGeometry.h"
#include "MessageBox.h"
#include "TCheckListBoxEx.h"
#include "TLinkDlg.h"
#include "TSQLForm.h"
#include "TScrollBoxEx.h"
#include "ULang.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The links are drawn in the window text colour; the middle segment is 3 wide when selected.
void DrawLink(QPainter& painter, const QColor& colour, QPoint start, QPoint knee1, QPoint knee2, QPoint end, bool selected)
{
    // The stubs from start to knee1 and from knee2 to end lie beside the windows and keep the
    // heavy pen whatever the selection.
    painter.setPen(QPen(colour, 3));
    painter.drawLine(start, knee1);
    painter.setPen(QPen(colour, selected ? 3 : 1));
    painter.drawLine(knee1, knee2);
    painter.setPen(QPen(colour, 3));
    painter.drawLine(knee2, end);
}

} // namespace

// Hooks the canvas callbacks to this form and builds the link popup menu. Its two actions get
// empty texts here, and both act on SelectedLink, which a mouse-down on the canvas sets.
void TSQLForm::WireDiagram()
{
    TDiagramCanvas* canvas = Diagram->Canvas();
    canvas->OnPaint = [this](QPainter& painter, const QRect&) { PaintLinks(painter); };
    canvas->OnMouseDown = [this](QMouseEvent* event) { DiagramMouseDown(event); };
    canvas->OnDblClick = [this](QMouseEvent*) {
        // The press of a double-click has already run DiagramMouseDown, so SelectedLink names the
        // link under the cursor, or -1 when there is none.
        if (SelectedLink >= 0)
            OpenLinkDialog();
    };
    canvas->OnHint = [this](QPoint at) {
        const int link = LinkAtCursor(at);
        // An empty string is returned when no link lies under the cursor.
        return link >= 0 ? fQuery.LinkHint(link) : QString();
    };
    canvas->OnDropTable = [this](const QString& table, QPoint at) { DropTable(table, at); };

    ppLink = new QMenu(this);
    ppLink->setObjectName(QStringLiteral("ppLink"));
    mnuBreakConnect = ppLink->addAction(QString());
    mnuBreakConnect->setObjectName(QStringLiteral("mnuBreakConnect"));
    mnuJoinParams = ppLink->addAction(QString());
    mnuJoinParams->setObjectName(QStringLiteral("mnuJoinParams"));
    connect(mnuBreakConnect, &QAction::triggered, this, [this] {
        if (SelectedLink < 0)
            return;
        fQuery.RemoveLink(SelectedLink);
        // The index named the link just removed, so it is dropped before the repaint.
        SelectedLink = -1;
        Refresh();
    });
    connect(mnuJoinParams, &QAction::triggered, this, &TSQLForm::OpenLinkDialog);
}

int TSQLForm::DropTable(const QString& tableName, QPoint at)
{
    // Stays -1 and is returned as such unless the call inside Guard sets it.
    int index = -1;
    Guard([&] {
        index = fQuery.DropTable(tableName, at);
        Refresh();
    });
    return index;
}

int TSQLForm::DropLink(const QString& alias1, int item1, const QString& alias2, int item2)
{
    // A negative index means the model added no link, and the diagram is then left as it was.
    const int link = fQuery.AddLink(alias1, item1, alias2, item2);
    if (link >= 0)
        Refresh();
    return link;
}

TCheckListBoxEx* TSQLForm::TableWindow(const QString& alias) const
{
    const int index = fQuery.FindTable(alias);
    // Window i belongs to table i because SyncTables keeps fWindows in the model's order; an index
    // with no window yet gives null.
    return index >= 0 && index < fWindows.size() ? fWindows[index] : nullptr;
}

// The windows follow the model's tables: new ones are made, closed ones freed, and the check
// marks and bold items set again.
void TSQLForm::SyncTables()
{
    // Walked backwards so that takeAt does not shift the windows still to be visited.
    for (int i = int(fWindows.size()) - 1; i >= 0; --i)
        if (fQuery.FindTable(fWindows[i]->Alias) < 0) {
            // Its close box may be the sender of this very change.
            TCheckListBoxEx* window = fWindows.takeAt(i);
            // Hidden at once, while the deletion waits for the event loop.
            window->hide();
            window->deleteLater();
        }
    for (int i = 0; i < fQuery.Tables.size(); ++i) {
        const TQueryTable& table = fQuery.Tables[i];
        // A window whose alias matches table i is kept; otherwise a new one is inserted at i. For
        // windows A, C and tables A, B, C: i=0 matches, i=1 finds C and inserts B there, i=2 then
        // matches C, so fWindows[i] belongs to Tables[i] after this loop.
        if (i < fWindows.size() && fWindows[i]->Alias == table.Alias)
            continue;
        auto* window = new TCheckListBoxEx(Diagram->Canvas());
        window->SetTableName(table.TableName);
        window->SetAlias(table.Alias);
        for (int item = 0; item < table.ItemCount(); ++item)
            window->AddItem(table.ItemText(item));
        window->setGeometry(table.Bounds);
        // Copied so that the lambdas below hold their own string rather than the reference into
        // fQuery.Tables.
        const QString alias = table.Alias;
        // The table is looked up by alias on each call, since its index changes as other tables
        // close. This also runs when the list scrolls, because the window emits OnMoved then too.
        connect(window, &TCheckListBoxEx::OnMoved, this, [this, window] {
            const int t = fQuery.FindTable(window->Alias);
            if (t < 0)
                return;
            fQuery.MoveTable(t, window->geometry());
            SelectedLink = -1;
            Diagram->Canvas()->FitChildren();
            Diagram->Canvas()->update();
        });
        connect(window, &TCheckListBoxEx::OnCloseTable, this, [this, window] { Guard([&] { CloseTable(window); }); });
        connect(window, &TCheckListBoxEx::OnItemCheck, this, [this, alias](int item, bool checked) {
            Guard([&] {
                pcMain->setCurrentWidget(tsColumns);
                fQuery.ItemCheck(fQuery.FindTable(alias), item, checked);
                Refresh();
            });
        });
        // This window receives the drop, so its alias is the second end of the link the model
        // checks or adds.
        window->List()->CanDrop = [this, alias](const QString& source, int sourceItem, int item) {
            return fQuery.CanLink(source, sourceItem, alias, item);
        };
        window->List()->Drop = [this, alias](const QString& source, int sourceItem, int item) {
            DropLink(source, sourceItem, alias, item);
        };
        fWindows.insert(i, window);
        window->show();
    }
    for (int i = 0; i < fQuery.Tables.size(); ++i) {
        const TQueryTable& table = fQuery.Tables[i];
        // Geometry is set only when it differs, because moving or resizing a window emits OnMoved,
        // which writes the bounds back into the model.
        if (fWindows[i]->geometry() != table.Bounds)
            fWindows[i]->setGeometry(table.Bounds);
        for (int item = 0; item < table.ItemCount(); ++item) {
            // SetChecked blocks the list's signals, so this sync does not come back as
            // OnItemCheck.
            fWindows[i]->SetChecked(item, table.Checked[item]);
            fWindows[i]->SetLinked(item, fQuery.ItemLinked(table.Alias, item));
        }
    }
    Diagram->Canvas()->FitChildren();
}

// Returns the two knees of a link: each sits 15 px outside a window edge, at the height of its
// field. For a left window whose right edge is 199 and a right window whose left edge is 300,
// knee1 is (215, y1) and knee2 is (285, y2). A missing window or a field index beyond a list gives
// the null pair.
QPair<QPoint, QPoint> TSQLForm::LinkSegment(int link) const
{
    const TQueryLink& l = fQuery.Links[link];
    const TCheckListBoxEx* t1 = TableWindow(l.Alias1);
    const TCheckListBoxEx* t2 = TableWindow(l.Alias2);
    if (!t1 || !t2 || l.FieldIndex1 >= t1->List()->count() || l.FieldIndex2 >= t2->List()->count())
        return {};
    const auto endY = [](const TCheckListBoxEx* t, int item) {
        const QRect client = t->ClientRect();
        int y = t->ItemRect(item).center().y();
        // For a window 150 high with a 130-high client area this gives client.top() - 10.
        if (y < client.top()) // scrolled away upward: at the caption bar
            y = client.top() - (t->height() - client.height()) / 2;
        else if (y > client.bottom())
            y = client.bottom();
        return y;
    };
    const int y1 = endY(t1, l.FieldIndex1), y2 = endY(t2, l.FieldIndex2);
    const QRect g1 = t1->geometry(), g2 = t2->geometry();
    // The item left edges decide which window faces right, so the knees go on the sides that face
    // each other.
    if (t1->ItemRect(l.FieldIndex1).left() < t2->ItemRect(l.FieldIndex2).left())
        return { QPoint(g1.right() + 1 + 15, y1), QPoint(g2.left() - 15, y2) };
    return { QPoint(g1.left() - 15, y1), QPoint(g2.right() + 1 + 15, y2) };
}

void TSQLForm::PaintLinks(QPainter& painter)
{
    const QColor colour = palette().color(QPalette::WindowText);
    for (int i = 0; i < fQuery.Links.size(); ++i) {
        const auto [knee1, knee2] = LinkSegment(i);
        if (knee1.isNull() && knee2.isNull())
            continue;
        // The knee is past the first window's right edge only when the link leaves to the right.
        // Then start is 15 px back from the knee: for a right edge of 199 and a knee at 215,
        // start.x is 200, just outside the frame.
        const bool rightward = knee1.x() >= TableWindow(fQuery.Links[i].Alias1)->geometry().right();
        const QPoint start(knee1.x() + (rightward ? -15 : 15), knee1.y());
        const QPoint end(knee2.x() + (rightward ? 15 : -15), knee2.y());
        DrawLink(painter, colour, start, knee1, knee2, end, i == SelectedLink);
    }
}

// Returns the lowest-numbered link whose middle segment is hit, so the first of two overlapping
// links wins.
int TSQLForm::LinkAtCursor(QPoint at) const
{
    for (int i = 0; i < fQuery.Links.size(); ++i) {
        const auto [a, b] = LinkSegment(i);
        if (!(a.isNull() && b.isNull()) && LinkSegmentHit(a, b, at))
            return i;
    }
    return -1;
}

void TSQLForm::DiagramMouseDown(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Every press, left or right, sets the selection again, and a press on empty canvas clears it.
    SelectedLink = LinkAtCursor(at);
    Diagram->Canvas()->update();
    if (event->button() == Qt::RightButton && SelectedLink >= 0) {
        mnuBreakConnect->setEnabled(true);
        mnuJoinParams->setEnabled(true);
        ppLink->popup(Diagram->Canvas()->mapToGlobal(at));
    }
}

void TSQLForm::OpenLinkDialog()
{
    // Checked because the index may have been set before the model's links changed.
    if (SelectedLink < 0 || SelectedLink >= fQuery.Links.size())
        return;
    const TQueryLink& l = fQuery.Links[SelectedLink];
    const TQueryTable& t1 = fQuery.Tables[fQuery.FindTable(l.Alias1)];
    const TQueryTable& t2 = fQuery.Tables[fQuery.FindTable(l.Alias2)];
    TLinkDlg dialog(this);
    dialog.SetLink(l.Alias1, t1.ItemText(l.FieldIndex1), l.Alias2, t2.ItemText(l.FieldIndex2), l.JoinOperator, l.JoinType);
    if (dialog.exec() == QDialog::Accepted)
        fQuery.SetLinkParams(SelectedLink, dialog.JoinOperator(), dialog.JoinType());
    // Runs after Cancel too, so the diagram is redrawn either way.
    Refresh();
}

void TSQLForm::CloseTable(TCheckListBoxEx* window)
{
    const int table = fQuery.FindTable(window->Alias);
    if (table < 0)
        return;
    // A table with no checked items is closed without asking.
    if (fQuery.HasCheckedItems(table)
        && MessageDlg(this, Language.SectionText("SQLForm", "msgCloseTableConfirm"), TMsgDlgType::Confirmation,
               QMessageBox::Yes | QMessageBox::No)
            != QMessageBox::Yes)
        return;
    // Cleared before the close, so no link index outlives the table it came from.
    SelectedLink = -1;
    fQuery.CloseTable(table);
    Refresh();
}

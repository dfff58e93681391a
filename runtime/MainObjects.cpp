// The ribbon's object buttons, the opening of objects and the object windows with their tab bar.
#include "UMain.h"

#include "ObjectWindow.h"
#include "LazyIcon.h"
#include "Ribbon.h"
#include "ULang.h"
#include "UMDIChild.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

namespace {

// The default picture of an object kind.
QIcon KindIcon(TDesignObjectType kind)
{
    static const QStyle::StandardPixmap pictures[] = { QStyle::SP_FileDialogDetailedView,
        QStyle::SP_FileDialogListView, QStyle::SP_FileIcon, QStyle::SP_FileDialogInfoView };
    return StandardIcon(pictures[static_cast<int>(kind)]);
}

// An object's own picture drawn stretched into 32 x 32; the kind's picture without one.
QIcon ObjectIcon(const QByteArray& bytes, TDesignObjectType kind)
{
    if (bytes.isEmpty())
        return KindIcon(kind);
    return LazyIcon([bytes, kind] {
        QImage picture;
        if (!picture.loadFromData(bytes))
            return KindIcon(kind);
        return QIcon(
            QPixmap::fromImage(picture.scaled(32, 32, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    });
}

// Back inside the visible area when the cascade put it partly outside; a window larger than the
// area is cut to it (its form scrolls) from its top left corner.
void PlaceInArea(QMdiSubWindow* window, const QSize& area)
{
    window->resize(window->size().boundedTo(area));
    const QRect frame = window->geometry();
    window->move(std::clamp(frame.left(), 0, std::max(0, area.width() - frame.width())),
        std::clamp(frame.top(), 0, std::max(0, area.height() - frame.height())));
}

// The window in front with the focus: on its first control that takes it, else on itself.
void BringToFront(QMdiArea* area, QMdiSubWindow* window)
{
    if (window->isMinimized())
        window->showNormal();
    area->setActiveSubWindow(window);
    window->raise();
    const auto focused = [window] {
        const QWidget* focus = window->window()->focusWidget();
        return focus && (focus == window || window->isAncestorOf(focus));
    };
    for (QWidget* next = window->nextInFocusChain();
         !focused() && next && next != window && window->isAncestorOf(next); next = next->nextInFocusChain())
        if ((next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisibleTo(window))
            next->setFocus(Qt::OtherFocusReason);
    if (!focused())
        window->setFocus(Qt::OtherFocusReason);
}

constexpr char kKind[] = "objectKind";
constexpr int kObjectButtonWidth = 105;
constexpr char kId[] = "objectId";
constexpr char kCaption[] = "objectCaption"; // whole, on one line: the button's text may wrap it

} // namespace

void TfrmMain::SetObjectWindowFactory(TDesignObjectType kind, TObjectWindowFactory factory)
{
    fFactories[static_cast<int>(kind)] = std::move(factory);
}

void TfrmMain::BuildObjectButtons()
{
    const int tools = pcMenubar->indexOf(tsTools);
    int at = tools;
    for (const TObjectPage& page : TRuntimeObjects(ADOConnection, LoginState).Pages()) {
        auto widget = new QWidget;
        widget->setObjectName("tsCategory" + QString::number(at - tools + 1));
        auto layout = new QHBoxLayout(widget);
        layout->setContentsMargins(7, 2, 2, 2);
        for (const TRuntimeObject& object : page.Objects) {
            auto button = new QToolButton;
            button->setObjectName(QStringLiteral("btnObject%1_%2").arg(static_cast<int>(object.Kind)).arg(object.Id));
            // the whole caption, on as many lines as it takes
            button->setText(WrappedCaption(object.Caption, button->fontMetrics(), kObjectButtonWidth - 8));
            button->setToolTip(object.Caption);
            button->setIcon(ObjectIcon(TRuntimeObjects(ADOConnection, LoginState).Icon(object.Kind, object.Id), object.Kind));
            button->setIconSize(QSize(32, 32));
            button->setFixedWidth(kObjectButtonWidth);
            button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            button->setAutoRaise(true);
            button->setProperty(kKind, static_cast<int>(object.Kind));
            button->setProperty(kCaption, object.Caption);
            button->setProperty(kId, object.Id);
            button->setEnabled(bool(fFactories[static_cast<int>(object.Kind)]));
            connect(button, &QToolButton::clicked, this, [this, button] { Guard([this, button] { ObjectButtonClick(button); }); });
            layout->addWidget(button);
            fObjectButtons << button;
        }
        layout->addStretch(1);
        pcMenubar->insertTab(at++, widget, page.Category);
    }
    pcMenubar->setCurrentWidget(tsHome);
    // the options of the tools page are everyone's
    for (const char* group : { "pnBackupRestore", "pnExportImport" })
        tsTools->findChild<QWidget*>(group)->setVisible(LoginState.AllRights);
}

void TfrmMain::ObjectButtonClick(QToolButton* button)
{
    OpenObject(button->property(kId).toInt(), static_cast<TDesignObjectType>(button->property(kKind).toInt()),
        false, button->property(kCaption).toString());
}

// Also an object without a button (hidden from the ribbon, or not the profile's) is captioned.
QMdiSubWindow* TfrmMain::ShowObject(int id, TDesignObjectType kind, bool reopen)
{
    return OpenObject(id, kind, reopen, TRuntimeObjects(ADOConnection, LoginState).Caption(kind, id));
}

QMdiSubWindow* TfrmMain::OpenObject(int id, TDesignObjectType kind, bool reopen, const QString& caption)
{
    const int k = static_cast<int>(kind);
    if (k < 0 || k > 3 || !fFactories[k])
        return nullptr;
    CurrentObjectId = id;
    const QString kinds[] = { Language.SectionTextDef("frmMain", "object0", "0"),
        Language.SectionTextDef("frmMain", "object1", "1"), Language.SectionTextDef("frmMain", "object2", "2"),
        Language.SectionTextDef("frmMain", "object3", "3") };
    const QString title
        = Language.FormTextDef(this, "msgObjectTitle", QStringLiteral("%1: %2")).arg(kinds[k], caption);

    for (qsizetype i = 0; i < fWindows.size(); ++i) {
        const TOpenWindow& open = fWindows[i];
        if (open.Kind != kind || open.Id != id || !open.Window)
            continue;
        QMdiSubWindow* window = open.Window;
        ShowHomePageFor(window);
        if (!reopen) {
            BringToFront(MdiArea, window);
            return window;
        }
        fWindows.removeAt(i);
        window->close();
        break;
    }

    QMdiSubWindow* window = fFactories[k](id);
    if (!window)
        return nullptr;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    // the application's picture, else the kind's: never the toolkit's own
    window->setWindowIcon(QApplication::windowIcon().isNull() ? KindIcon(kind) : QApplication::windowIcon());
    MdiArea->addSubWindow(window);
    window->show();
    if (auto child = qobject_cast<TfrmMDIChild*>(window))
        child->Maximize();
    else
        PlaceInArea(window, MdiArea->viewport()->size());
    fWindows.append({ kind, id, window, window });
    AddTab(window, title);
    BringToFront(MdiArea, window);
    ShowHomePageFor(window);
    UpdateWindowActions();
    return window;
}

QMdiSubWindow* TfrmMain::OpenFormAt(const QString& table, qint64 id)
{
    const auto [form, caption] = TRuntimeObjects(ADOConnection, LoginState).FormOfTable(table);
    if (form == 0)
        return nullptr;
    QMdiSubWindow* window = OpenObject(form, TDesignObjectType::Form, false, caption);
    if (auto records = dynamic_cast<TRecordWindow*>(window))
        records->GoToRecord(id);
    return window;
}

void TfrmMain::ShowChangedData()
{
    for (QMdiSubWindow* window : MdiArea->subWindowList())
        if (auto records = dynamic_cast<TRecordWindow*>(window))
            records->ShowChangedData();
}

bool TfrmMain::SaveOrDropEdits()
{
    for (QMdiSubWindow* window : MdiArea->subWindowList())
        if (auto records = dynamic_cast<TRecordWindow*>(window); records && !records->SaveOrDropEdit())
            return false;
    return true;
}

// Form windows bring the home page, with its record commands.
void TfrmMain::ShowHomePageFor(QMdiSubWindow* window)
{
    for (const TOpenWindow& open : fWindows)
        if (open.Window == window && open.Kind == TDesignObjectType::Form && actShowHomePage->isChecked())
            pcMenubar->setCurrentWidget(tsHome);
}

void TfrmMain::AddTab(QMdiSubWindow* window, const QString& caption)
{
    const int index = MDITab->addTab(caption);
    MDITab->setTabData(index, QVariant::fromValue(static_cast<QObject*>(window)));
    MDITab->setCurrentIndex(index);
    // bound to the tab bar: a window that goes after it (as the main window goes) finds no handler.
    // The tab goes without a tab change: bringing another window to the front from here would
    // deactivate the one being destroyed; the tab of the active window stays selected.
    connect(window, &QObject::destroyed, MDITab, [this](QObject* gone) {
        const QSignalBlocker quiet(MDITab);
        for (int i = MDITab->count() - 1; i >= 0; --i)
            if (MDITab->tabData(i).value<QObject*>() == gone)
                MDITab->removeTab(i);
        for (int i = 0; i < MDITab->count(); ++i)
            if (MDITab->tabData(i).value<QObject*>() == MdiArea->activeSubWindow())
                MDITab->setCurrentIndex(i);
        fWindows.removeIf([gone](const TOpenWindow& open) { return open.Object == gone; });
        UpdateWindowActions(gone);
    });
}

void TfrmMain::MDITabChange()
{
    auto window = qobject_cast<QMdiSubWindow*>(MDITab->tabData(MDITab->currentIndex()).value<QObject*>());
    if (!window)
        return;
    BringToFront(MdiArea, window);
    TimerTabChange->start();
}

// Horizontal: one above the other, each as wide as the area; vertical: side by side.
void TfrmMain::TileWindows(Qt::Orientation orientation)
{
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
    if (windows.isEmpty())
        return;
    const QSize area = MdiArea->viewport()->size();
    const int n = int(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* window = windows[i];
        window->showNormal();
        if (orientation == Qt::Horizontal)
            window->setGeometry(0, i * area.height() / n, area.width(), area.height() / n);
        else
            window->setGeometry(i * area.width() / n, 0, area.width() / n, area.height());
    }
}

bool TfrmMain::CloseAllWindows()
{
    bool all = true;
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        try {
            all = (*it)->close() && all;
        } catch (...) {
            all = false; // closing every window goes on
        }
    }
    return all;
}

// Also as a window goes (still listed by the area): once the last one has gone, the status
// line shows no position and no hint, whatever a closing window wrote there last.
void TfrmMain::UpdateWindowActions(const QObject* gone)
{
    const QList<QMdiSubWindow*> windows = MdiArea->subWindowList();
    const bool any = std::any_of(windows.begin(), windows.end(), [gone](const QObject* w) { return w != gone; });
    for (QAction* action : fWindowActions)
        action->setEnabled(fLoggedIn && any);
    if (any)
        return;
    StatusPanels[1]->clear();
    if (gone && fLoggedIn && !fAppClosing)
        SetStatusText(Language.FormText(this, "msgReady"));
}

#include "UView.h"

#include "MainViewHost.h"
#include "UIView.h"
#include "UMain.h"

#include <QTimer>

TfrmView::TfrmView(TViewHost& host, int viewId, QWidget* parent) : TfrmMDIChild(parent), fHost(host)
{
    setObjectName("frmView");
    fView = new TfrmIView(host, viewId);
    fView->ShowsPosition = true;
    fView->OnCancelled = [this] { close(); };
    setWidget(fView);
    resize(584, 319);
    connect(this, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates old, Qt::WindowStates now) {
        if (fShown && (now & Qt::WindowActive) && !(old & Qt::WindowActive))
            fHost.Guard([this] { fView->FormActivate(); });
    });
}

// The activation handler reads the window: it goes first.
TfrmView::~TfrmView()
{
    disconnect(this, &QMdiSubWindow::windowStateChanged, this, nullptr);
}

// The SQL is prepared once the window is up (the parameter dialog opens over it) and run at once.
void TfrmView::showEvent(QShowEvent* event)
{
    TfrmMDIChild::showEvent(event);
    if (std::exchange(fShown, true))
        return;
    QTimer::singleShot(0, this, [this] {
        fHost.Guard([this] {
            fView->FormShow();
            fView->FormActivate();
        });
    });
}

void RegisterViewWindows(TfrmMain& main)
{
    auto host = std::make_shared<TMainViewHost>(main); // lives as long as the main window's factories
    main.SetObjectWindowFactory(TDesignObjectType::View, [host](int id) { return new TfrmView(*host, id); });
}

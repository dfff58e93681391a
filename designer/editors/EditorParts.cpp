/*
 * Builders shared by the surface editors. A field list entry keeps its control's address as an
 * integer under its own role. ListEntryOf searches the entries for an address, and ListedControl
 * returns the current entry's control only while that address is still among the panel's design
 * controls, so an entry whose control has gone gives null.
 */
#include "EditorParts.h"

#include "Errors.h"
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UFieldImages.h"
#include "UGrid.h"
#include "UObjSizer.h"

#include <QAction>
#include <QBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QToolButton>

namespace {

// The first role after Qt::UserRole; it holds a control's address as a quintptr.
constexpr int ControlRole = Qt::UserRole + 1;

} // namespace

TKeyboardTarget::TKeyboardTarget(QWidget* parent) : QWidget(parent)
{
    setObjectName("ZAC");
    setFocusPolicy(Qt::StrongFocus);
    // A one-pixel widget at the owner's corner, able to take the focus.
    setGeometry(0, 0, 1, 1);
}

TObjectSizer* CreateEditorSizer(QWidget* owner)
{
    auto* sizer = new TObjectSizer(owner);
    sizer->setObjectName("ObjectSizer");
    sizer->SetMagnetic(true);
    sizer->SetMagneticStepX(10);
    sizer->SetMagneticStepY(10);
    sizer->SetColor(owner->palette().color(QPalette::Highlight));
    sizer->SetDragCursor(Qt::SizeAllCursor);
    return sizer;
}

TGrid* CreateEditorGrid(QWidget* owner)
{
    auto* grid = new TGrid(owner);
    grid->setObjectName("Grid");
    grid->SetColor(QColor(192, 192, 192));
    grid->SetDisplay(TGridDisplay::gdDot);
    grid->SetAlignClient(true);
    return grid;
}

QToolButton* EditorToolButton(QAction* action, bool big)
{
    auto* button = new QToolButton;
    button->setDefaultAction(action);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    // Example: "actSave" gives "btnSave"; mid(3) drops the first three characters whatever they
    // are.
    button->setObjectName(QLatin1String("btn") + action->objectName().mid(3));
    button->setToolButtonStyle(big ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    button->setIconSize(big ? QSize(32, 32) : QSize(16, 16));
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    return button;
}

void PlaceFloatingTools(QWidget* tools, const QRect& frame, const QWidget* panel)
{
    // a column, or a row on a panel too low for it (a short report section)
    if (auto* buttons = qobject_cast<QBoxLayout*>(tools->layout())) {
        // The column is tried first; the row is used only when the column is taller than the
        // panel.
        buttons->setDirection(QBoxLayout::TopToBottom);
        tools->adjustSize();
        if (tools->height() > panel->height())
            buttons->setDirection(QBoxLayout::LeftToRight);
    }
    // Sized again, since the direction may have changed.
    tools->adjustSize();
    int x = frame.x() + frame.width();
    // Example: frame at x 100 and 50 wide, tools 80 wide, panel 200 wide: 150 + 80 passes 200, so
    // x becomes 100 - 80 = 20.
    if (x + tools->width() > panel->width())
        x = frame.x() - tools->width();
    int y = frame.y();
    if (y + tools->height() > panel->height())
        y = frame.y() + frame.height() - tools->height();
    // Only negative places are clamped; the tools may still pass the right or bottom edge.
    tools->move(qMax(0, x), qMax(0, y));
}

QListWidgetItem* AddListEntry(QListWidget* list, TControlField* control)
{
    auto* entry = new QListWidgetItem(FieldTypeIcon(control->FieldType(), TIconSize::Small), control->GetCaption(), list);
    // Only the address is stored; it is compared here, never followed.
    entry->setData(ControlRole, QVariant::fromValue(quintptr(control)));
    return entry;
}

QListWidgetItem* ListEntryOf(const QListWidget* list, const TControlField* control)
{
    // A null control gives null without a search.
    for (int i = 0; control && i < list->count(); ++i)
        if (list->item(i)->data(ControlRole).value<quintptr>() == quintptr(control))
            return list->item(i);
    return nullptr;
}

TControlField* ListedControl(const QListWidget* list, const TDesignSurface* panel)
{
    const QListWidgetItem* entry = list->currentItem();
    if (!entry || !panel)
        return nullptr;
    const quintptr wanted = entry->data(ControlRole).value<quintptr>();
    // qobject_cast gives null when the matching control is not a TControlField.
    for (TGraphicControlMultiSel* control : panel->DesignControls())
        if (quintptr(control) == wanted)
            return qobject_cast<TControlField*>(control);
    return nullptr;
}

bool ReadPictureFile(const QString& fileName, QByteArray& bytes, QString& type)
{
    // bytes and type stay as they were.
    if (fileName.isEmpty())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EZidoError(file.errorString());
    // Example: "Photo.JPG" gives ".jpg".
    type = QLatin1Char('.') + QFileInfo(fileName).suffix().toLower();
    bytes = file.readAll();
    return true;
}

QWidget* InformationPage(QLabel*& imgFieldType, QLineEdit*& edtName, const std::function<void()>& entered)
{
    auto* page = Named(new QWidget, "tsInformation");
    auto* form = new QFormLayout(page);
    imgFieldType = Named(new QLabel, "imgFieldType");
    imgFieldType->setFixedSize(32, 32);
    form->addRow(imgFieldType);
    edtName = Named(new QLineEdit, "edtName");
    // The connection lives as long as edtName.
    QObject::connect(edtName, &QLineEdit::returnPressed, edtName, entered);
    form->addRow(Named(new QLabel, "lbName"), edtName);
    return page;
}

QPixmap IconThumbnail(const QPixmap& icon)
{
    // A null icon is returned as it is; scaling keeps the aspect, so 64 x 32 becomes 32 x 16.
    return icon.isNull() ? icon : icon.scaled(32, 32, Qt::KeepAspectRatio);
}

QWidget* NamedPart(const char* name, QLayout* layout)
{
    auto* part = Named(new QWidget, name);
    // The margins are cleared on the layout before it is given to the part.
    layout->setContentsMargins(0, 0, 0, 0);
    part->setLayout(layout);
    return part;
}

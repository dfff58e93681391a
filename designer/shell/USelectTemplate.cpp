/*
 * Shows a gallery dialog of design templates, grouped by category. Each time the dialog is shown
 * it translates itself and derives a language-specific base folder from the current language
 * file's name. It then fills the category list and lays out the selected category as a grid of
 * checkable picture buttons inside a scroll area. Clicking a button goes through Choose, which
 * keeps one button checked and copies that button's design path into fChosen, the dialog's result.
 * A double-click is caught by eventFilter, which chooses the button and accepts the dialog at
 * once.
 */
#include "USelectTemplate.h"

#include "TemplateGallery.h"
#include "ULang.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// TileSize is the side of each square button. TileStep (145 + 32) is the distance between the left
// edges of neighbouring tiles. RowStep covers the button, the label below it and an 18-pixel gap.
// FirstPlace is the top-left margin.
constexpr int TileSize = 145;
constexpr int TileStep = 177;
constexpr int RowStep = 193;
constexpr int FirstPlace = 16;

// Sets the wait cursor for one scope. Its destructor restores the cursor even when ShowCategory
// leaves through an exception.
struct TWaitCursor {
    TWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TWaitCursor() { QApplication::restoreOverrideCursor(); }
};
} // namespace

TfrmSelectTemplate::TfrmSelectTemplate(const QString& templatesFolder, QWidget* parent)
    : QDialog(parent), fTemplatesFolder(templatesFolder), pnContainer(new QScrollArea(this)),
      lbStatus(new QLabel(this)), btnOk(new QPushButton(this)), btnCancel(new QPushButton(this)),
      cbxCategories(new QComboBox(this))
{
    setObjectName(QStringLiteral("frmSelectTemplate"));
    pnContainer->setObjectName(QStringLiteral("pnContainer"));
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    cbxCategories->setObjectName(QStringLiteral("cbxCategories"));
    setFixedSize(734, 452);

    // The tile widget keeps the size set in ShowCategory, so the vertical scroll range follows the
    // computed grid height.
    pnContainer->setWidgetResizable(false);
    // Tiles wrap at the viewport width, so no horizontal scrolling is needed.
    pnContainer->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pnContainer->verticalScrollBar()->setSingleStep(TileStep);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lbStatus, 1);
    bottom->addWidget(cbxCategories);
    bottom->addWidget(btnOk);
    bottom->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pnContainer, 1);
    layout->addLayout(bottom);

    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // activated fires only on user choices, so the programmatic setCurrentIndex in showEvent does
    // not reach this slot. showEvent calls ShowCategory itself.
    connect(cbxCategories, &QComboBox::activated, this, [this] { ShowCategory(cbxCategories->currentText()); });
}

void TfrmSelectTemplate::showEvent(QShowEvent* event)
{
    Language.TranslateForm(this);
    // A language file such as "Langs/English.lng" gives "English".
    const QString language = QFileInfo(Language.GetFileName()).completeBaseName();
    fBaseFolder = TemplateBaseFolder(fTemplatesFolder, language);
    cbxCategories->clear();
    cbxCategories->addItems(TemplateCategories(fBaseFolder));
    // Preselects the second category when there are at least two. With one or none, the index is
    // -1 and currentText() is empty.
    cbxCategories->setCurrentIndex(cbxCategories->count() > 1 ? 1 : -1);
    QDialog::showEvent(event);
    // Settles the layout so the viewport width that ShowCategory reads is final.
    layout()->activate();
    ShowCategory(cbxCategories->currentText());
}

void TfrmSelectTemplate::ShowCategory(const QString& category)
{
    const TWaitCursor wait;
    // The scroll area stays hidden while the grid is rebuilt. The old tile widget is deleted
    // together with its buttons and labels, which is why fButtons must be emptied before anything
    // else touches it.
    pnContainer->hide();
    delete pnContainer->takeWidget();
    fButtons.clear();
    // The new tile widget has no parent until setWidget hands it to the scroll area.
    fTiles = new QWidget;
    const int width = pnContainer->viewport()->width();
    QPoint place(FirstPlace, FirstPlace);
    for (const TTemplateEntry& t : ScanTemplates(fBaseFolder + category + QLatin1Char('/'))) {
        auto* button = new QToolButton(fTiles);
        button->setObjectName(QStringLiteral("btnTemplate%1").arg(fButtons.size()));
        button->setGeometry(QRect(place, QSize(TileSize, TileSize)));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setIcon(QIcon(t.Picture));
        button->setIconSize(QSize(128, 128));
        button->setToolTip(t.Hint);
        // Choose reads the design path back from this property.
        button->setProperty("template", t.Design);
        // Routes the button's events through eventFilter so double-clicks can be caught.
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, button] { Choose(button); });
        fButtons.append(button);

        auto* label = new QLabel(t.Name, fTiles);
        QFont font = label->font();
        font.setPointSize(10);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        // The label sits 8 pixels below the 145-pixel button.
        label->setGeometry(place.x(), place.y() + 153, TileSize, 22);

        // Wraps to a new row when the next tile would pass the viewport edge. With width 700,
        // tiles start at x 16, 193, 370 and 547. Then x becomes 724, and 724+145 exceeds 700, so
        // the next tile starts a row at y 209.
        place.rx() += TileStep;
        if (width < place.x() + TileSize)
            place = QPoint(FirstPlace, place.y() + RowStep);
    }
    // If the last tile just wrapped, place.y already marks the bottom. Otherwise a partial row is
    // open and needs one RowStep more. With width 700, 4 tiles give a height of 209 and 5 give
    // 402. An empty category gives 16.
    const int bottom = place.x() == FirstPlace ? place.y() : place.y() + RowStep;
    fTiles->resize(width, bottom);
    pnContainer->setWidget(fTiles);
    // The first template is preselected. An empty category leaves fChosen unchanged.
    if (!fButtons.isEmpty()) {
        fButtons.first()->setChecked(true);
        Choose(fButtons.first());
    }
    lbStatus->setText(Language.FormText(this, "msgCount").arg(fButtons.size()));
    pnContainer->show();
}

void TfrmSelectTemplate::Choose(QToolButton* button)
{
    // Buttons are not in a button group, so exclusivity is kept by hand.
    for (QToolButton* other : fButtons)
        if (other != button)
            other->setChecked(false);
    fChosen = button->property("template").toString();
}

bool TfrmSelectTemplate::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QToolButton*>(watched);
    // Only buttons of the current grid count, not any other tool button.
    if (event->type() == QEvent::MouseButtonDblClick && button && fButtons.contains(button)) {
        button->setChecked(true);
        Choose(button);
        accept();
        // Returning true consumes the double-click, since the dialog has already been accepted.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

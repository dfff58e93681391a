/*
 * Shows a statistics query as a pie chart window. On the left is a menu of checkable buttons, one
 * per grouping field; on the right are a title, the chart and a notice for queries without fields.
 * The menu is built on the first show and then clicks its first button. Each click reads that
 * field's slices through qryExecQStat and draws them. Labels are recomputed whenever the plot area
 * changes, so only those that ShownPieLabels keeps clear of the others are visible.
 */
#include "UQStat.h"

#include "PieLabels.h"
#include "QStatData.h"
#include "ULang.h"
#include "UMain.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QFontMetricsF>
#include <QLabel>
#include <QLegend>
#include <QPieSeries>
#include <QPieSlice>
#include <QPixmap>
#include <QRadialGradient>
#include <QScrollArea>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The property under which each menu button keeps its field id.
constexpr char kFieldId[] = "statFieldId";

// A slice's brush: light at the centre of the pie, the slice's colour at its rim.
QBrush SliceBrush(int index)
{
    // Hues step by 47 degrees: slice 0 sits at 0, slice 1 at 47, and slice 8 at 16 (376 mod 360).
    const QColor colour = QColor::fromHsv((index * 47) % 360, 150, 210);
    QRadialGradient gradient(0.5, 0.5, 0.5);
    // In ObjectMode, a centre at 0.5,0.5 with radius 0.5 spans each slice's own bounding box.
    gradient.setCoordinateMode(QGradient::ObjectMode);
    gradient.setColorAt(0, colour.lighter(150));
    gradient.setColorAt(1, colour);
    return QBrush(gradient);
}

QIcon MarginIcon()
{
    // A transparent picture one pixel wide, used only as a margin before the button text.
    QPixmap empty(1, 1);
    empty.fill(Qt::transparent);
    return QIcon(empty);
}

} // namespace

TfrmQStat::TfrmQStat(TfrmMain& main, int qstatId, QWidget* parent)
    : TfrmMDIChild(parent)
    , sbMenu(new QScrollArea)
    , sSplitter1(new QSplitter(Qt::Horizontal))
    , lbTitle(new QLabel)
    , lbNoField(new QLabel)
    , Chart(new QChartView)
    , Series1(new QPieSeries)
    , Group(new QButtonGroup(this))
    , fMain(main)
    , fId(qstatId)
    , qryExecQStat(main.ADOConnectionData)
{
    setObjectName(QStringLiteral("frmQStat"));
    qryExecQStat.SetReadOnly(true);
    setWindowFlags(windowFlags() & ~Qt::WindowMaximizeButtonHint);

    sbMenu->setObjectName(QStringLiteral("sbMenu"));
    sbMenu->setFixedWidth(217);
    sbMenu->setFrameShape(QFrame::NoFrame);
    sbMenu->setWidgetResizable(true);
    auto menu = new QWidget;
    fMenuLayout = new QVBoxLayout(menu);
    fMenuLayout->setContentsMargins(0, 10, 0, 0);
    fMenuLayout->setSpacing(5);
    // This stretch stays last. Buttons are inserted before it, so they stack at the top of the
    // menu.
    fMenuLayout->addStretch(1);
    sbMenu->setWidget(menu);
    // Exclusive, so only one field button is checked at a time.
    Group->setExclusive(true);

    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lbTitle->setBackgroundRole(QPalette::ToolTipBase);
    lbTitle->setForegroundRole(QPalette::ToolTipText);
    lbTitle->setAutoFillBackground(true);
    lbTitle->setMargin(6);
    QFont font = lbTitle->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 2);
    lbTitle->setFont(font);

    Chart->setObjectName(QStringLiteral("Chart"));
    Chart->setRenderHint(QPainter::Antialiasing);
    Series1->setObjectName(QStringLiteral("Series1"));
    Chart->chart()->addSeries(Series1);
    Chart->chart()->legend()->setVisible(true);
    Chart->chart()->legend()->setAlignment(Qt::AlignRight);
    // Labels are placed again on every change of the plot area, such as a resize, not only after
    // new slices.
    connect(Chart->chart(), &QChart::plotAreaChanged, this, [this] { PlaceLabels(); });

    lbNoField->setObjectName(QStringLiteral("lbNoField"));
    lbNoField->setAlignment(Qt::AlignCenter);
    lbNoField->setWordWrap(true);
    lbNoField->setMargin(20);
    lbNoField->hide();

    auto chartPane = new QWidget;
    auto chartLayout = new QVBoxLayout(chartPane);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->setSpacing(0);
    chartLayout->addWidget(lbTitle);
    chartLayout->addWidget(Chart, 1);
    chartLayout->addWidget(lbNoField, 1);
    sSplitter1->setObjectName(QStringLiteral("sSplitter1"));
    sSplitter1->addWidget(sbMenu);
    sSplitter1->addWidget(chartPane);
    sSplitter1->setStretchFactor(1, 1);
    setWidget(sSplitter1);
    resize(912, 442);

    // Activating this window clears the second status panel.
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { fMain.StatusPanels[1]->clear(); });
}

TfrmQStat::~TfrmQStat() = default;

QList<QToolButton*> TfrmQStat::FieldButtons() const
{
    QList<QToolButton*> buttons;
    // Every button in Group was added by BuildMenu as a QToolButton, which the static cast relies
    // on.
    for (QAbstractButton* button : Group->buttons())
        buttons.append(static_cast<QToolButton*>(button));
    return buttons;
}

// Qt shows a window again when it is restored: the menu is built once.
void TfrmQStat::showEvent(QShowEvent* event)
{
    TfrmMDIChild::showEvent(event);
    if (fMenuBuilt)
        return;
    fMenuBuilt = true;
    fMain.Guard([this] { BuildMenu(); });
}

void TfrmQStat::BuildMenu()
{
    for (const TStatField& field : StatFields(fMain.ADOConnection, fId)) {
        auto button = new QToolButton;
        button->setObjectName(QStringLiteral("btnField%1").arg(field.Id));
        button->setText(field.Caption);
        button->setProperty(kFieldId, field.Id);
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedHeight(36);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // beside an empty picture of one pixel, the text starts 5 pixels from the left
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setIcon(MarginIcon());
        button->setIconSize(QSize(1, 1));
        Group->addButton(button);
        // Inserted before the trailing stretch, at count minus one.
        fMenuLayout->insertWidget(fMenuLayout->count() - 1, button);
        connect(button, &QToolButton::clicked, this, [this, button] { fMain.Guard([this, button] { FieldButtonClick(button); }); });
    }
    if (const QList<QToolButton*> buttons = FieldButtons(); !buttons.isEmpty()) {
        // Clicking the first button checks it and shows its slices, through the same guarded path
        // as a user's click.
        buttons.first()->click();
        return;
    }
    // With no fields, the title and chart give way to the notice.
    lbTitle->hide();
    Chart->hide();
    lbNoField->setText(Language.SectionText("frmMain", "msgQStatWithoutField"));
    lbNoField->show();
}

void TfrmQStat::FieldButtonClick(QToolButton* button)
{
    // A field without a query leaves the chart as it was.
    const std::optional<TStatFieldQuery> field = StatFieldQuery(fMain.ADOConnection, button->property(kFieldId).toInt());
    if (!field)
        return;
    // The chart is emptied under the new title before the read, so a failing read leaves a titled
    // empty chart instead of the previous field's slices.
    ShowSlices(button->text(), {});
    const QList<TStatSlice> slices = ReadSlices(qryExecQStat, *field);
    ShowSlices(button->text(), slices);
}

void TfrmQStat::ShowSlices(const QString& title, const QList<TStatSlice>& slices)
{
    Series1->clear();
    lbTitle->setText(title);
    for (const TStatSlice& s : slices) {
        QPieSlice* slice = Series1->append(
            s.Label.isEmpty() ? Language.SectionText("frmMain", "msgEmptyValue") : s.Label, double(s.Count));
        // The count minus one is the index of the slice just appended, so the colours follow slice
        // order.
        slice->setBrush(SliceBrush(int(Series1->count()) - 1));
        slice->setLabelPosition(QPieSlice::LabelOutside);
        slice->setLabelArmLengthFactor(0.2);
    }
    PlaceLabels();
}

// Where the chart lays the pie out (the plot area, the series' size) and the labels' texts
// decide which labels keep clear of the others.
void TfrmQStat::PlaceLabels()
{
    const QList<QPieSlice*> slices = Series1->slices();
    const QRectF plot = Chart->chart()->plotArea();
    // For example, a plot area of 400 by 300 with a pie size of 0.7 gives a radius of 150 times
    // 0.7, which is 105.
    const qreal radius = std::min(plot.width(), plot.height()) / 2 * Series1->pieSize();
    QList<qreal> values;
    QList<QSizeF> labels;
    for (const QPieSlice* slice : slices) {
        values << slice->value();
        // Each label's measured width gets 2 pixels of padding.
        labels << QFontMetricsF(slice->labelFont()).boundingRect(slice->label()).size() + QSizeF(2, 0);
    }
    const QList<bool> shown = ShownPieLabels(values, labels,
        { plot.center(), radius, radius * (slices.isEmpty() ? 0 : slices.first()->labelArmLengthFactor()) });
    for (qsizetype i = 0; i < slices.size(); ++i)
        slices[i]->setLabelVisible(shown[i]);
}

void TfrmQStat::closeEvent(QCloseEvent* event)
{
    // The query is closed as the window closes, before the base close handling.
    qryExecQStat.Close();
    TfrmMDIChild::closeEvent(event);
}

void RegisterQStatWindows(TfrmMain& main)
{
    // Each statistics query id opens a new TfrmQStat. main is captured by reference and must
    // outlive the factory.
    main.SetObjectWindowFactory(TDesignObjectType::QStat, [&main](int id) { return new TfrmQStat(main, id); });
}

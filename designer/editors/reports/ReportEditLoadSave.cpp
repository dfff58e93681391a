// Loading the designed report onto its section panels and writing it back.
#include "UReportEdit.h"

#include "Connection.h"
#include "DesignObjects.h"
#include "EditorParts.h"
#include "ReportFieldButtons.h"
#include "TdmFields.h"
#include "UObjSizer.h"
#include "UObjectCreate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>

namespace {

QColor ColorOf(int windowsColor)
{
    // Stored colours are Windows colour values, converted to RGB for the item.
    return QColor::fromRgb(QRgb(WindowsColorToRgb(windowsColor)));
}

int WindowsColorOf(const QColor& color)
{
    // The mask drops alpha before conversion, so only the 24 colour bits are stored.
    return RgbToWindowsColor(color.rgb() & 0xFFFFFF);
}

} // namespace

TReportType TfrmReportEdit::ReportType() const
{
    // The combo index is taken as the report type value, so the combo's items must follow the type
    // values in order.
    return ReportTypeFromValue(cbxReportType->currentIndex());
}

TDesignSurface* TfrmReportEdit::SectionPanel(TReportSection section) const
{
    // Any section other than Header and Footer gives the body panel.
    switch (section) {
    case TReportSection::Header: return pnReportHeader;
    case TReportSection::Footer: return pnReportFooter;
    case TReportSection::Body: break;
    }
    return pnReportBody;
}

QList<TControlField*> TfrmReportEdit::Items(TReportSection section) const
{
    QList<TControlField*> items;
    // Only TControlField controls count; other design controls on the panel are skipped. This
    // order becomes NOrder in SaveReport.
    for (TGraphicControlMultiSel* control : SectionPanel(section)->DesignControls())
        if (auto* item = qobject_cast<TControlField*>(control))
            items << item;
    return items;
}

TControlField* TfrmReportEdit::NewItem(TDesignSurface* panel, TDesignFieldType type)
{
    auto* item = new TControlField(panel, panel);
    item->SetReportElement(true);
    item->SetFieldType(type);
    return Adopt(item);
}

void TfrmReportEdit::ApplyItem(TControlField* item, const TReportItem& row)
{
    // Stored names get the '_' prefix, matching AddFieldItem's naming. An empty FieldName leaves
    // the item's name as NewItem set it.
    if (!row.FieldName.isEmpty())
        item->SetName(QLatin1Char('_') + row.FieldName);
    item->SetField(row.Field);
    item->SetCaption(row.Caption);
    item->SetShowLabel(row.ShowLabel);
    item->SetLocked(row.Locked);
    item->SetAHeader(row.AHeader);
    item->SetColor(ColorOf(row.Color));
    item->SetBgFill(row.BgFill);
    item->SetLineColor(ColorOf(row.LineColor));
    item->SetFontColor(ColorOf(row.FontColor));
    item->SetFontSize(row.FontSize);
    // Only the low two bits of the stored style are applied, which are the bold and italic that
    // the property page edits.
    item->SetFontStyle(TFontStyles::fromInt(row.FontStyle & 3));
    item->SetBounds(QRect(row.Left, row.Top, row.Width, row.Height));
    item->SetPictureAttrs(IntToPictureAttrs(row.PictureAttrs));
    item->SetPictureType(row.PictureType);
    // The picture file is set only when the row says it has one; SaveReport applies the same test
    // before writing it.
    if (row.HasPicture())
        item->SetPictureFile(row.Picture);
}

TReportItem TfrmReportEdit::RowOf(TControlField* item, TReportSection section, int order) const
{
    TReportItem row;
    row.Section = section;
    row.NOrder = order;
    row.FieldType = int(item->FieldType());
    row.FieldName = item->FieldName();
    row.Field = item->Field();
    row.Caption = item->GetCaption();
    row.ShowLabel = item->ShowLabel();
    row.Locked = item->Locked();
    row.AHeader = item->AHeader();
    row.Color = WindowsColorOf(item->Color());
    row.BgFill = item->BgFill();
    row.LineColor = WindowsColorOf(item->LineColor());
    row.FontColor = WindowsColorOf(item->FontColor());
    row.FontSize = item->FontSize();
    row.FontStyle = item->FontStyle().toInt();
    row.Top = item->y();
    row.Left = item->x();
    row.Width = item->width();
    row.Height = item->height();
    row.PictureType = item->PictureType();
    row.PictureAttrs = PictureAttrsToInt(item->PictureAttrs());
    if (row.HasPicture())
        row.Picture = item->PictureFile();
    return row;
}

void TfrmReportEdit::ApplyReportType()
{
    const TReportType type = ReportType();
    const TReportPage page = ReportPage(type);
    lbPageSize->setText(QStringLiteral("%1 x %2").arg(page.Width).arg(page.Height));
    lbPageSizeMM->setText(
        QStringLiteral("%1 x %2 mm").arg(PixelsToMillimetres(page.Width)).arg(PixelsToMillimetres(page.Height)));
    const bool table = IsTableReport(type);
    // Non-table reports have only the body tab. The switch is made with pcMain's signals blocked,
    // and pcMainChange is called explicitly below instead.
    if (!table && pcMain->currentWidget() != tsBody) {
        const QSignalBlocker quiet(pcMain);
        pcMain->setCurrentWidget(tsBody);
    }
    pcMain->setTabVisible(pcMain->indexOf(tsHeader), table);
    pcMain->setTabVisible(pcMain->indexOf(tsFooter), table);
    // The section page is shown only for table reports while no control is shown.
    pcProperties->setTabVisible(pcProperties->indexOf(tsSection), table && !fShownControl);
    const int width = BodyWidth(type);
    for (TDesignSurface* panel : { pnReportBody, pnReportHeader, pnReportFooter })
        panel->setFixedWidth(width);
    // Non-table bodies get the standard height for their type, while table reports keep their
    // current heights.
    if (!table)
        pnReportBody->setFixedHeight(StandardBodyHeight(type));
    pcMainChange(false);
    SetModified();
}

void TfrmReportEdit::LoadReport()
{
    zdb::TConnection& design = *fHost.Connection;
    const TReport report = ::LoadReport(design, fHost.ObjectId);
    // The sizer is detached before every item is deleted, so it is not left attached to a deleted
    // control.
    ObjectSizer->Detach();
    for (TReportSection section : { TReportSection::Body, TReportSection::Header, TReportSection::Footer })
        qDeleteAll(Items(section));
    for (const TReportItem& row : report.Items) {
        TControlField* item = NewItem(SectionPanel(row.Section), FieldTypeFromValue(row.FieldType));
        ApplyItem(item, row);
    }
    // While the guard is set, spSectionHeightChange returns at once, so filling the controls
    // changes no panel height.
    fPropsGuard = true;
    cbxCategory->clear();
    cbxCategory->addItems(TObjectCreation(design, otReport).Categories(QString()));
    fFkView = report.FkView;
    cbxCategory->setCurrentText(report.Category);
    cbxReportType->setCurrentIndex(int(report.Type));
    ApplyReportType();
    // The heights are applied after ApplyReportType, so the stored body height replaces the
    // standard one.
    pnReportBody->setFixedHeight(report.BodyHeight);
    pnReportHeader->setFixedHeight(report.HeaderHeight);
    pnReportFooter->setFixedHeight(report.FooterHeight);
    ckFillTable->setChecked(report.FillTable);
    fPropsGuard = false;
    SetIcon({ report.Icon, report.IconType });
    fXmlAction = report.XmlAction;
    fJsAction = report.JsAction;

    const QString source
        = design.Scalar("SELECT QUERY_SRC FROM T_VIEW WHERE PK_VIEW=:PK_VIEW", { { "PK_VIEW", fFkView } }).toString();
    // The buttons are cleared first, so if Run catches an error the list stays empty instead of
    // keeping the previous report's buttons.
    FillFieldButtons({});
    Run([&] { // a document that cannot be read gives no buttons
        TdmFields fields(design);
        FillFieldButtons(ReportFieldButtons(source, fields.DBEngineGeneric));
    });

    pcMainChange(false);
    // This is reset last because ApplyReportType and the other loading steps call SetModified.
    fModified = false;
    fRefreshObjects = false;
}

void TfrmReportEdit::SaveReport()
{
    TReport report;
    report.FkView = fFkView;
    report.Category = cbxCategory->currentText();
    report.Type = ReportType();
    report.BodyHeight = pnReportBody->height();
    report.HeaderHeight = pnReportHeader->height();
    report.FooterHeight = pnReportFooter->height();
    report.FillTable = ckFillTable->isChecked();
    report.IconType = fIcon.Extension;
    report.Icon = fIcon.Bytes;
    report.XmlAction = fXmlAction;
    report.JsAction = fJsAction;
    for (TReportSection section : { TReportSection::Body, TReportSection::Header, TReportSection::Footer }) {
        // NOrder restarts at 0 in each section.
        int order = 0;
        for (TControlField* item : Items(section))
            report.Items << RowOf(item, section, order++);
    }
    ::SaveReport(*fHost.Connection, fHost.ObjectId, report, QDateTime::currentDateTime());
    // If ::SaveReport throws, Saved is not reached.
    Saved();
}

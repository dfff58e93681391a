// A form surface and a report surface holding controls of every field type, wired as the
// editors wire them, to try the sizer, the rubber band and the alignment commands by hand.
#include "ProgramFolders.h"
#include "TDesignSurface.h"
#include "TGroupRectangle.h"
#include "ULang.h"
#include "UControlField.h"
#include "UGrid.h"
#include "UMultisel.h"
#include "UObjSizer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Builds a 64 x 40 picture in memory so the FixedImage control in AddControls has something to
// show without a file. It paints a vertical gradient from a mid blue at the top to a pale blue at
// the bottom. A green ellipse starts at x -10, y 25 and is 90 wide and 40 tall, so the image edges
// clip it and only its upper arc shows.
QImage SamplePicture()
{
    QImage image(64, 40, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 40);
    sky.setColorAt(0, QColor(70, 130, 200));
    sky.setColorAt(1, QColor(230, 240, 250));
    painter.fillRect(image.rect(), sky);
    painter.setBrush(QColor(60, 140, 70));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(-10, 25, 90, 40));
    return image;
}

} // namespace

// One design panel with its grid, sizer, multiple selection and keyboard target.
class TDemoEditor : public QWidget {
    Q_OBJECT

public:
    // Builds the title, the tool row, then the surface, which takes all spare height (stretch 1).
    // The grid and the sizer are made before the multiple selection, because TMultisel is built
    // with the sizer. The keyboard target exists before AddControls runs. `report` chooses the
    // title and the white page, and every control created by Add receives it.
    TDemoEditor(bool report, QWidget* parent)
        : QWidget(parent)
        , fReport(report)
    {
        auto* layout = new QVBoxLayout(this);
        auto* title = new QLabel(report ? Language.SectionText("frmSurfaceDemo", "msgReport")
                                        : Language.SectionText("frmSurfaceDemo", "msgForm"));
        layout->addWidget(title);
        layout->addLayout(Tools());

        fSurface = new TDesignSurface(this);
        fSurface->setMinimumSize(540, 440);
        QFont font = fSurface->font();
        font.setPixelSize(11); // a caption line of about 13 pixels, as the editors' skins give
        fSurface->setFont(font);
        // Only report surfaces get a white window colour; form surfaces keep the palette they
        // start with.
        if (report) {
            QPalette page = fSurface->palette();
            page.setColor(QPalette::Window, Qt::white);
            fSurface->setPalette(page);
        }
        layout->addWidget(fSurface, 1);

        // The grid is a child of the surface. Clicks on the grid and on the bare surface both end
        // in ResetSelection.
        fGrid = new TGrid(fSurface);
        fGrid->SetColor(QColor(192, 192, 192));
        fGrid->SetDisplay(TGridDisplay::gdDot);
        fGrid->SetAlignClient(true);
        connect(fGrid, &TGrid::Clicked, this, &TDemoEditor::ResetSelection);
        connect(fSurface, &TDesignSurface::Clicked, this, &TDemoEditor::ResetSelection);

        // Moves and resizes through the sizer snap in steps of 10 on both axes. The frame takes
        // the widget's highlight colour.
        fSizer = new TObjectSizer(this);
        fSizer->SetMagnetic(true);
        fSizer->SetMagneticStepX(10);
        fSizer->SetMagneticStepY(10);
        fSizer->SetColor(palette().color(QPalette::Highlight));
        fSizer->SetDragCursor(Qt::SizeAllCursor);
        connect(fSizer, &TObjectSizer::OnAttach, this, &TDemoEditor::SizerAttach);
        connect(fSizer, &TObjectSizer::OnEndDrag, this, &TDemoEditor::SizerEndDrag);
        connect(fSizer, &TObjectSizer::Clicked, this, &TDemoEditor::SizerClick);
        // A double click on the framed control drops the frame. ResetSelection then clears the
        // multiple selection, unless a rubber band is in progress.
        connect(fSizer, &TObjectSizer::DoubleClicked, this, [this] {
            fSizer->Detach();
            ResetSelection();
        });

        // A 1 x 1 line edit on the surface that takes focus after each command, so keys reach the
        // surface and not a tool button. FocusKeyboardTarget moves it onto the framed control's
        // position.
        fTarget = new QLineEdit(fSurface);
        fTarget->setObjectName(QStringLiteral("ZAC"));
        fTarget->setGeometry(0, 0, 1, 1);
        // The container is set before AddControls, so the controls are added to the surface the
        // multiple selection works on.
        fMultisel = new TMultisel(this, fSizer);
        fMultisel->SetContainer(fSurface);
        AddControls();
    }

private:
    // Each button takes no focus, so clicking it leaves focus where it was. After its command
    // runs, focus is handed back to the keyboard target.
    QHBoxLayout* Tools()
    {
        auto* tools = new QHBoxLayout;
        // `add` captures `tools` by reference and is used only while Tools runs. The command
        // `slot` is copied into each button's connection, so it outlives this call.
        const auto add = [&](const QString& text, auto slot) {
            auto* button = new QToolButton(this);
            button->setText(text);
            button->setFocusPolicy(Qt::NoFocus);
            connect(button, &QToolButton::clicked, this, [this, slot] {
                slot();
                FocusKeyboardTarget();
            });
            tools->addWidget(button);
        };
        add(Language.SectionText("frmSurfaceDemo", "actAlignLeft"), [this] { fMultisel->AlignLeft(); });
        add(Language.SectionText("frmSurfaceDemo", "actAlignRight"), [this] { fMultisel->AlignRight(); });
        add(Language.SectionText("frmSurfaceDemo", "actAlignTop"), [this] { fMultisel->AlignTop(); });
        add(Language.SectionText("frmSurfaceDemo", "actAlignBottom"), [this] { fMultisel->AlignBottom(); });
        add(Language.SectionText("frmSurfaceDemo", "actAlignMidle"), [this] { fMultisel->AlignMiddles(); });
        add(Language.SectionText("frmSurfaceDemo", "actAlignWH"), [this] { fMultisel->CenterHorizontally(); });
        add(Language.SectionText("frmSurfaceDemo", "actAlignWV"), [this] { fMultisel->CenterVertically(); });
        add(Language.SectionText("frmSurfaceDemo", "actSpacedHAlign"), [this] { fMultisel->SpaceHorizontally(); });
        add(Language.SectionText("frmSurfaceDemo", "actSpacedVAlign"), [this] { fMultisel->SpaceVertically(); });
        add(Language.SectionText("frmSurfaceDemo", "actSelectAll"), [this] { fMultisel->SelectAll(); });
        add(Language.SectionText("frmSurfaceDemo", "actBackward"), [this] { Step(false); });
        add(Language.SectionText("frmSurfaceDemo", "actForward"), [this] { Step(true); });
        add(Language.SectionText("frmSurfaceDemo", "actToggleLock"), [this] { ToggleLock(); });
        tools->addStretch();
        return tools;
    }

    // The report flag and the field type are set before the name and caption. SetBounds then reads
    // width() and height() after those setters, so only the position is chosen here and the size
    // is the field's own. A click on the field frames it.
    TControlField* Add(TDesignFieldType type, int left, int top, const QString& caption)
    {
        auto* field = new TControlField(fSurface);
        field->SetReportElement(fReport);
        field->SetFieldType(type);
        field->SetDefaultName();
        field->SetCaption(caption);
        field->SetBounds(QRect(left, top, field->width(), field->height()));
        field->show();
        connect(field, &TControlField::Clicked, this, [this, field] { SelectControl(field); });
        return field;
    }

    void AddControls()
    {
        // Four columns 130 pixels apart (10, 140, 270, 400). Rows start at 10, 70, 160, 270 and
        // 370, and some controls sit at 110 or 310 under a shorter neighbour.
        const int c1 = 10, c2 = 140, c3 = 270, c4 = 400;
        Add(TDesignFieldType::Text, c1, 10, QStringLiteral("Name"));
        Add(TDesignFieldType::Numeric, c2, 10, QStringLiteral("Quantity"));
        Add(TDesignFieldType::Currency, c3, 10, QStringLiteral("Price"));
        Add(TDesignFieldType::Password, c4, 10, QStringLiteral("Code"));
        Add(TDesignFieldType::List, c1, 70, QStringLiteral("Town"));
        Add(TDesignFieldType::Date, c2, 70, QStringLiteral("Born"));
        // A Text field made 70 tall, to try the sizer on a taller control.
        TControlField* memo = Add(TDesignFieldType::Text, c3, 70, QStringLiteral("Notes"));
        memo->SetHeight(70);
        Add(TDesignFieldType::Checkbox, c4, 70, QStringLiteral("Member"));
        // Rate sits at y 110, below the Checkbox at y 70 in the same column.
        Add(TDesignFieldType::Rate, c4, 110, QString());
        Add(TDesignFieldType::Image, c1, 160, QStringLiteral("Photo"));
        Add(TDesignFieldType::FixedImage, c2, 160, QString());
        TControlField* picture = Add(TDesignFieldType::FixedImage, c3, 160, QString());
        picture->SetPicture(SamplePicture());
        // The three picture attributes are set together, so the sample picture shows scaled,
        // proportional and centred.
        picture->SetPictureAttrs(TPictureAttr::Proportional | TPictureAttr::Stretch | TPictureAttr::Center);
        TControlField* radio = Add(TDesignFieldType::RadioButton, c4, 160, QStringLiteral("Size"));
        radio->SetValues({ QStringLiteral("Small"), QStringLiteral("Medium"), QStringLiteral("Large") });
        radio->SetHeight(90);
        Add(TDesignFieldType::Shape, c1, 270, QString());
        Add(TDesignFieldType::Label, c2, 270, QStringLiteral("A label"));
        Add(TDesignFieldType::Button, c2, 310, QStringLiteral("Button"));
        Add(TDesignFieldType::View, c3, 270, QString());
        // Only the report surface gets a fifth row at y 370. It holds a text without its label, a
        // filled bold label with its own font colour and size, a filled shape with a line colour,
        // and a radio group without its label.
        if (fReport) {
            TControlField* plain = Add(TDesignFieldType::Text, c1, 370, QStringLiteral("No label"));
            plain->SetShowLabel(false);
            TControlField* filled = Add(TDesignFieldType::Label, c2, 370, QStringLiteral("Bold on yellow"));
            filled->SetBgFill(true);
            filled->SetColor(QColor(255, 240, 160));
            filled->SetFontStyle(TFontStyle::Bold);
            filled->SetFontColor(QColor(160, 40, 40));
            filled->SetFontSize(14);
            TControlField* shape = Add(TDesignFieldType::Shape, c3, 370, QString());
            shape->SetLineColor(QColor(40, 90, 180));
            shape->SetBgFill(true);
            shape->SetColor(QColor(210, 230, 250));
            shape->SetHeight(40);
            TControlField* radio2 = Add(TDesignFieldType::RadioButton, c4, 370, QStringLiteral("Size"));
            radio2->SetShowLabel(false);
        }
    }

    // The lock state is copied into the sizer before Attach, so the frame reflects it as soon as
    // it appears.
    void SelectControl(TControlField* field)
    {
        fSizer->SetLocked(field->Locked());
        fSizer->Attach(field);
    }

    // A click that ends a rubber band must not clear the selection the band just made. So
    // clearing, refocusing and detaching happen only when no band is in progress. Focus is moved
    // while the sizer is still attached, so the target lands on the framed control. EndRubberBand
    // runs in either case.
    void ResetSelection()
    {
        if (!fMultisel->Banding()) {
            fMultisel->ClearSelection();
            FocusKeyboardTarget();
            fSizer->Detach();
        }
        fMultisel->EndRubberBand();
    }

    // With nothing attached, the target stays where it last was and only takes focus.
    void FocusKeyboardTarget()
    {
        if (fSizer->Attached())
            fTarget->move(fSizer->ChildControl()->pos());
        fTarget->setFocus();
    }

    // Only field controls count here. In multi-select mode, attaching toggles the field's selected
    // flag, so clicking fields one by one builds the selection. Otherwise the multiple selection
    // is cleared, leaving only the framed field.
    void SizerAttach()
    {
        FocusKeyboardTarget();
        if (qobject_cast<TControlField*>(fSizer->ChildControl())) {
            if (fMultisel->MultiSelectMode()) {
                auto* field = static_cast<TControlField*>(fSizer->ChildControl());
                field->SetSelected(!field->Selected());
            } else {
                fMultisel->ClearSelection();
            }
        }
    }

    // When a drag ends while the sizer holds the group, the group is scaled to the new frame.
    void SizerEndDrag()
    {
        if (fMultisel->IsGroupAttached())
            fMultisel->ScaleGroup();
    }

    // A click on the already framed field also toggles its selection in multi-select mode. Focus
    // goes back to the target either way.
    void SizerClick()
    {
        if (auto* field = qobject_cast<TControlField*>(fSizer->ChildControl()); field && fMultisel->MultiSelectMode())
            field->SetSelected(!field->Selected());
        FocusKeyboardTarget();
    }

    // With no field framed, nothing happens. Otherwise the frame is dropped, the field moves one
    // step in the stacking order (forward or back), and then it is framed again with its lock
    // state.
    void Step(bool forward)
    {
        auto* field = qobject_cast<TControlField*>(fSizer->ChildControl());
        if (!field)
            return;
        fSizer->Detach();
        StepZOrder(field, forward);
        SelectControl(field);
    }

    // Flips the framed field's lock and mirrors the new state into the sizer. It does nothing when
    // the sizer holds no field.
    void ToggleLock()
    {
        if (auto* field = qobject_cast<TControlField*>(fSizer->ChildControl())) {
            field->SetLocked(!field->Locked());
            fSizer->SetLocked(field->Locked());
        }
    }

    // Fixed at construction. It chooses the title, the page colour and the extra row, and Add
    // passes it to every control.
    bool fReport;
    TDesignSurface* fSurface = nullptr;
    TGrid* fGrid = nullptr;
    TObjectSizer* fSizer = nullptr;
    TMultisel* fMultisel = nullptr;
    QLineEdit* fTarget = nullptr;
};

class TfrmSurfaceDemo : public QWidget {
    Q_OBJECT

public:
    // Two editors side by side: the form surface on the left, the report surface on the right.
    TfrmSurfaceDemo()
    {
        setWindowTitle(Language.SectionText("frmSurfaceDemo", "Caption"));
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(new TDemoEditor(false, this));
        layout->addWidget(new TDemoEditor(true, this));
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // The language file is set before the window is built, because the constructors read their
    // texts through SectionText.
    Language.SetFileName(ProgramDataPath(QStringLiteral("Langs/English.lng")));
    TfrmSurfaceDemo window;
    window.show();
    return app.exec();
}

#include "SurfaceDemo.moc"

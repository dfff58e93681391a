/*
 * Tests how TControlField behaves in the designer: the size and limits each field type sets, the
 * switch between Text and Memo by height, names that must be unique among the fields of one owner,
 * the system currency switch, z-order steps next to a TObjectSizer, and painting. Each field is
 * created on a plain QWidget owner or on a TDesignSurface, and the owner is the scope in which
 * names are compared. Painting is checked by single pixels of an image that Render fills white
 * before drawing the widget.
 */
#include "TDesignSurface.h"
#include "UControlField.h"
#include "UObjSizer.h"

#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

// One expected row: the size right after SetFieldType and the four limits it leaves.
struct TSizeRule {
    TDesignFieldType type;
    QSize size;
    int minHeight, maxHeight, minWidth, maxWidth;
};

// Qt's value for an unlimited maximum size.
constexpr int Free = QWIDGETSIZE_MAX;

// Unpainted pixels stay white, and only DrawChildren is passed, so the widget's own background is
// not drawn; the "unfilled" and "centred picture" checks rely on this.
QImage Render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

} // namespace

TEST(ControlField, SizeRulesOfEachType)
{
    // For example, Numeric and Date are fixed at 39 high, Rate is fixed at 100 by 19, View must
    // keep 25 in both directions, and None and PageControl stay 0 by 0.
    const TSizeRule form[] = {
        { TDesignFieldType::None, QSize(0, 0), 0, Free, 0, Free },
        { TDesignFieldType::Text, QSize(100, 39), 39, Free, 0, Free },
        { TDesignFieldType::Numeric, QSize(100, 39), 39, 39, 0, Free },
        { TDesignFieldType::Date, QSize(100, 39), 39, 39, 0, Free },
        { TDesignFieldType::Image, QSize(100, 75), 0, Free, 0, Free },
        { TDesignFieldType::Checkbox, QSize(100, 21), 21, 21, 0, Free },
        { TDesignFieldType::RadioButton, QSize(100, 35), 35, Free, 0, Free },
        { TDesignFieldType::Rate, QSize(100, 19), 19, 19, 100, 100 },
        { TDesignFieldType::PageControl, QSize(0, 0), 0, Free, 0, Free },
        { TDesignFieldType::Shape, QSize(100, 75), 0, Free, 0, Free },
        { TDesignFieldType::Label, QSize(100, 18), 18, Free, 0, Free },
        { TDesignFieldType::Button, QSize(75, 25), 0, Free, 0, Free },
        { TDesignFieldType::View, QSize(100, 75), 25, Free, 25, Free },
    };
    QWidget owner;
    for (const TSizeRule& rule : form) {
        TControlField field(&owner);
        field.SetFieldType(rule.type);
        // Every new field sits at (30, 30), whatever its type.
        EXPECT_EQ(field.pos(), QPoint(30, 30));
        EXPECT_EQ(field.size(), rule.size) << FieldTypeName(rule.type).toStdString();
        EXPECT_EQ(field.minimumHeight(), rule.minHeight) << FieldTypeName(rule.type).toStdString();
        EXPECT_EQ(field.maximumHeight(), rule.maxHeight) << FieldTypeName(rule.type).toStdString();
        EXPECT_EQ(field.minimumWidth(), rule.minWidth) << FieldTypeName(rule.type).toStdString();
        EXPECT_EQ(field.maximumWidth(), rule.maxWidth) << FieldTypeName(rule.type).toStdString();
    }
    // In a report the value types only get their minimum height.
    TControlField item(&owner);
    // The report flag is set before the type so that the type applies its report limits; a
    // Currency of 80 keeps 80.
    item.SetReportElement(true);
    item.SetFieldType(TDesignFieldType::Currency);
    item.SetHeight(80);
    EXPECT_EQ(item.height(), 80);
}

TEST(ControlField, TextAndMemoFollowTheHeightAlsoWhileHidden)
{
    QWidget owner;
    TControlField field(&owner);
    field.hide();
    field.SetFieldType(TDesignFieldType::Text);
    // Above 39 the Text becomes a Memo and at 39 it is a Text again, even though the widget is
    // hidden.
    field.SetHeight(40);
    EXPECT_EQ(field.FieldType(), TDesignFieldType::Memo);
    field.SetHeight(39);
    EXPECT_EQ(field.FieldType(), TDesignFieldType::Text);

    // Through the sizer, as a drag or an arrow key does it.
    TDesignSurface surface;
    auto* text = new TControlField(&surface);
    text->SetFieldType(TDesignFieldType::Text);
    TObjectSizer sizer(&surface);
    sizer.Attach(text);
    // Growing the sizer by one pixel grows the attached Text past its 39 and turns it into a Memo,
    // as a direct SetHeight does.
    sizer.SetHeight(sizer.height() + 1);
    EXPECT_EQ(text->FieldType(), TDesignFieldType::Memo);

    // A Memo set on a control of 39 is a Text at once.
    TControlField memo(&owner);
    memo.SetFieldType(TDesignFieldType::Memo);
    // A new control is 39 high, so a Memo asked for there resolves to Text.
    EXPECT_EQ(memo.FieldType(), TDesignFieldType::Text);

    // A converted field keeps the limits of its former type.
    TControlField numeric(&owner);
    numeric.SetFieldType(TDesignFieldType::Numeric);
    numeric.SetFieldType(TDesignFieldType::Text);
    numeric.SetHeight(60);
    // Numeric's maximum of 39 survives the change to Text, so 60 is clamped and the type does not
    // become Memo.
    EXPECT_EQ(numeric.height(), 39);
    EXPECT_EQ(numeric.FieldType(), TDesignFieldType::Text);
}

TEST(ControlField, NamesAreUniqueIdentifiersAcrossTheOwner)
{
    QWidget owner;
    QWidget page1(&owner), page2(&owner);
    // Fields on two different pages of one owner share a single name scope.
    TControlField first(&owner, &page1);
    first.SetName(QStringLiteral("_Shape1"));
    TControlField second(&owner, &page2);
    second.SetUniqueName(QStringLiteral("_Shape"));
    // The first free number is appended: _Shape1 is taken, so _Shape2; FieldName drops the leading
    // underscore.
    EXPECT_EQ(second.Name(), "_Shape2");
    EXPECT_EQ(second.FieldName(), "Shape2");

    TControlField third(&owner, &page2);
    // Names clash regardless of case, and a rejected name leaves the old, here empty, name in
    // place.
    EXPECT_THROW(third.SetName(QStringLiteral("_SHAPE1")), EDuplicateName);
    EXPECT_TRUE(third.Name().isEmpty());
    // "1abc" must throw an EZidoError that is not an EDuplicateName; EDuplicateName is caught
    // first so the two cases are told apart.
    try {
        third.SetName(QStringLiteral("1abc"));
        ADD_FAILURE();
    } catch (const EDuplicateName&) {
        ADD_FAILURE() << "not a duplicate";
    } catch (const EZidoError&) {
    }
    EXPECT_THROW(third.SetName(QStringLiteral("_a b")), EZidoError);
    third.SetName(QStringLiteral("_Prix_2"));
    EXPECT_EQ(third.Name(), "_Prix_2");
    third.SetName(QStringLiteral("_Prix_2")); // its own name is no clash

    // Another owner is another scope.
    QWidget elsewhere;
    TControlField fourth(&elsewhere);
    fourth.SetName(QStringLiteral("_Shape1"));

    TControlField label(&owner);
    label.SetFieldType(TDesignFieldType::Label);
    // A label's default name is _Label1, and its caption is that name without the underscore.
    label.SetDefaultName();
    EXPECT_EQ(label.Name(), "_Label1");
    EXPECT_EQ(label.GetCaption(), "Label1");
    EXPECT_EQ(label.RawCaption(), "Label1");
}

TEST(ControlField, SystemCurrencyIsTakenWhenSwitchedOn)
{
    QWidget owner;
    TControlField field(&owner);
    // A new field starts with the symbol of the default QLocale.
    const QString system = QLocale().currencySymbol(QLocale::CurrencySymbol);
    EXPECT_EQ(field.CurrencyString(), system);
    field.SetCurrencyString(QStringLiteral("CHF"));
    field.SetUseSysCurrency(true); // unchanged: the stored symbol stays
    EXPECT_EQ(field.CurrencyString(), "CHF");
    field.SetUseSysCurrency(false);
    // Only switching from off to on loads the system symbol again, replacing "CHF".
    field.SetUseSysCurrency(true);
    EXPECT_EQ(field.CurrencyString(), system);
}

TEST(ControlField, StepZOrderCountsDesignControlsOnly)
{
    TDesignSurface surface;
    auto* a = new TControlField(&surface);
    auto* helper = new QLabel(&surface);
    auto* b = new TControlField(&surface);
    auto* c = new TControlField(&surface);
    TObjectSizer sizer(&surface);
    sizer.Attach(c); // on top of everything
    // The QLabel is not a design control, so c counts as index 2 of three, not 3.
    EXPECT_EQ(surface.ZOrderIndex(c), 2);

    // Each step swaps with the next design control, skipping the label: b, a, c.
    StepZOrder(a, true);
    EXPECT_EQ(surface.DesignControls(), (QList<TGraphicControlMultiSel*> { b, a, c }));
    StepZOrder(a, true);
    EXPECT_EQ(surface.DesignControls(), (QList<TGraphicControlMultiSel*> { b, c, a }));
    EXPECT_GT(surface.children().indexOf(&sizer), surface.children().indexOf(a)) << "the sizer stays on top";
    StepZOrder(a, true); // the top-most stays
    EXPECT_EQ(surface.DesignControls(), (QList<TGraphicControlMultiSel*> { b, c, a }));
    // b is already at the bottom and stays there; a then steps down below c.
    StepZOrder(b, false); // the bottom-most stays
    StepZOrder(a, false);
    EXPECT_EQ(surface.DesignControls(), (QList<TGraphicControlMultiSel*> { b, a, c }));
    // Stepping leaves the label under every design control it was under.
    EXPECT_LT(surface.children().indexOf(helper), surface.children().indexOf(b));
    EXPECT_EQ(surface.ZOrderIndex(c), 2);

    TControlField loose(nullptr);
    // A field without a parent must be accepted without a crash.
    StepZOrder(&loose, true);
}

TEST(ControlField, PaintsSelectionAndReportColours)
{
    QWidget owner;
    TControlField shape(&owner);
    shape.SetFieldType(TDesignFieldType::Shape);
    shape.SetSelected(true);
    QImage image = Render(shape);
    // The selected shape's left edge is drawn red, while its inside stays white.
    EXPECT_EQ(image.pixelColor(0, 40), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(50, 40), QColor(Qt::white)); // unfilled on a form

    TControlField item(&owner);
    item.SetReportElement(true);
    item.SetFieldType(TDesignFieldType::Shape);
    item.SetLineColor(QColor(0, 0, 200));
    item.SetColor(QColor(0, 200, 0));
    item.SetBgFill(true);
    image = Render(item);
    // The report shape draws its line colour on the edges, up to the bottom-right pixel (99, 74)
    // of its 100 by 75, and fills the inside with SetColor once SetBgFill is on.
    EXPECT_EQ(image.pixelColor(0, 40), QColor(0, 0, 200));
    EXPECT_EQ(image.pixelColor(50, 40), QColor(0, 200, 0));
    EXPECT_EQ(image.pixelColor(99, 74), QColor(0, 0, 200));

    // A fixed picture stretched over the control.
    TControlField picture(&owner);
    picture.SetFieldType(TDesignFieldType::FixedImage);
    QImage blue(10, 10, QImage::Format_RGB32);
    blue.fill(QColor(0, 0, 255));
    picture.SetPicture(blue);
    picture.SetPictureAttrs(TPictureAttr::Stretch);
    image = Render(picture);
    // Stretched, the 10 by 10 picture reaches (95, 70); centred, it covers only the middle (50,
    // 37) and leaves (10, 10) white.
    EXPECT_EQ(image.pixelColor(95, 70), QColor(0, 0, 255));
    picture.SetPictureAttrs(TPictureAttr::Center);
    image = Render(picture);
    EXPECT_EQ(image.pixelColor(50, 37), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::white));
}

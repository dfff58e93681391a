#pragma once

#include "Errors.h"
#include "TGraphicControlMultiSel.h"
#include "UFieldTypes.h"

#include <QImage>
#include <QPointer>
#include <QStringList>

// A name that another control of the same owner already carries.
class EDuplicateName : public EZidoError {
public:
    explicit EDuplicateName(const QString& message);
};

// The design control that stands for one field of a form or one item of a report. Its name
// is "_" followed by FIELD_NAME; names are identifiers, unique without regard to case among
// the controls of the owner (a widget that holds them, possibly on several pages).
class TControlField : public TGraphicControlMultiSel {
    Q_OBJECT

public:
    // `parent` is the page the control lies on; without one it lies on the owner.
    explicit TControlField(QWidget* owner, QWidget* parent = nullptr);

    QWidget* Owner() const { return fOwner; }
    QString Name() const { return objectName(); }
    void SetName(const QString& name); // EZidoError, EDuplicateName
    QString FieldName() const { return objectName().mid(1); }
    // The owner's first free name of base + 1, base + 2...
    void SetUniqueName(const QString& base);
    // "_" + the type's name + a number, such as _Label1.
    void SetDefaultName();

    // Applies the size rules of the type; a Text or Memo is then told apart by its height.
    void SetFieldType(TDesignFieldType type);
    TDesignFieldType FieldType() const { return fFieldType; }
    // Announces a change of the bounds (and so of a Text or Memo type) with BoundsChanged.
    void SetBounds(const QRect& bounds) override;

    void SetCaption(const QString& caption);
    QString RawCaption() const { return fCaption; }
    // An empty caption first becomes FIELD_NAME.
    QString GetCaption();

    QString CurrencyString() const { return fCurrencyString; }
    void SetCurrencyString(const QString& currency);
    bool UseSysCurrency() const { return fUseSysCurrency; }
    void SetUseSysCurrency(bool use); // a change to true takes the system's symbol

    // Report attributes.
    bool ReportElement() const { return fReportElement; }
    void SetReportElement(bool reportElement);
    bool ShowLabel() const { return fShowLabel; }
    void SetShowLabel(bool showLabel);
    QColor Color() const { return fColor; }
    void SetColor(const QColor& color);
    QColor LineColor() const { return fLineColor; }
    void SetLineColor(const QColor& color);
    QColor FontColor() const { return fFontColor; }
    void SetFontColor(const QColor& color);
    int FontSize() const { return fFontSize; }
    void SetFontSize(int size);
    TFontStyles FontStyle() const { return fFontStyle; }
    void SetFontStyle(TFontStyles style);
    bool BgFill() const { return fBgFill; }
    void SetBgFill(bool fill);
    QString Field() const { return fField; }
    void SetField(const QString& field) { fField = field; }
    bool AHeader() const { return fAHeader; }
    void SetAHeader(bool header) { fAHeader = header; }

    // The picture of a FixedImage and its placement.
    const QImage& Picture() const { return fPicture; }
    void SetPicture(const QImage& picture);
    // The picture as its file bytes, as the design stores them; an error when they hold no picture.
    QByteArray PictureFile() const { return fPictureFile; }
    void SetPictureFile(const QByteArray& bytes);
    QString PictureType() const { return fPictureType; }
    void SetPictureType(const QString& type) { fPictureType = type; }
    TPictureAttrs PictureAttrs() const { return fPictureAttrs; }
    void SetPictureAttrs(TPictureAttrs attrs);

    // Lines of a fixed list or of radio items; for a View the chosen views.
    QStringList Values() const { return fValues; }
    void SetValues(const QStringList& values);

    int PkFormField() const { return fPkFormField; }
    void SetPkFormField(int key) { fPkFormField = key; }
    int FkFormField() const { return fFkFormField; }
    void SetFkFormField(int key) { fFkFormField = key; }
    // The field a View links to, held while that field may not be stored yet: the editor
    // takes its key at the save.
    TControlField* LinkedField() const { return fLinkedField; }
    void SetLinkedField(TControlField* field) { fLinkedField = field; }
    TListType ListType() const { return fListType; }
    void SetListType(TListType type) { fListType = type; }
    bool UseIntegrity() const { return fUseIntegrity; }
    void SetUseIntegrity(bool use) { fUseIntegrity = use; }
    bool FieldEnabled() const { return fFieldEnabled; } // ENABLED of the built field
    void SetFieldEnabled(bool enabled) { fFieldEnabled = enabled; }
    bool Locked() const { return fLocked; }
    void SetLocked(bool locked) { fLocked = locked; }
    bool ReadOnly() const { return fReadOnly; }
    void SetReadOnly(bool readOnly) { fReadOnly = readOnly; }
    bool Required() const { return fRequired; }
    void SetRequired(bool required) { fRequired = required; }
    bool Uppercase() const { return fUppercase; }
    void SetUppercase(bool uppercase) { fUppercase = uppercase; }
    bool AUnique() const { return fAUnique; }
    void SetAUnique(bool unique) { fAUnique = unique; }
    QString DefaultValue() const { return fDefaultValue; }
    void SetDefaultValue(const QString& value) { fDefaultValue = value; }

signals:
    void BoundsChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void SwitchTextMemo();
    bool NameInUse(const QString& name) const;

    QPointer<QWidget> fOwner;
    QString fCaption;
    TDesignFieldType fFieldType = TDesignFieldType::None;
    QString fCurrencyString;
    bool fUseSysCurrency = true;
    bool fFieldEnabled = true;
    bool fShowLabel = true;
    QColor fColor = Qt::white;
    QColor fLineColor = Qt::black;
    QColor fFontColor = Qt::black;
    int fFontSize = 12;
    TFontStyles fFontStyle;
    bool fBgFill = false;
    int fPkFormField = 0;
    QImage fPicture;
    QByteArray fPictureFile;
    QString fPictureType;
    TPictureAttrs fPictureAttrs;
    TListType fListType = TListType::Fixed;
    bool fUseIntegrity = true;
    QStringList fValues;
    bool fLocked = false;
    bool fReadOnly = false;
    bool fRequired = false;
    bool fUppercase = false;
    bool fAUnique = false;
    QString fDefaultValue;
    QString fField;
    int fFkFormField = 0;
    QPointer<TControlField> fLinkedField;
    bool fReportElement = false;
    bool fAHeader = false;
};

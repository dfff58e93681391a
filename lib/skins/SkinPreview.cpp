/*
 * Builds a fixed sample form of common controls on two tabs and gives it its own TSkinManager, so
 * one skin can be shown on these controls alone. The form ignores mouse input and takes no focus.
 * Each control's text starts as its object name; when a language is given, TranslateForm runs once
 * every control exists, and only then are the combo and the list given a current entry, since this
 * code adds no entries to them.
 */
#include "SkinPreview.h"

#include "SkinManager.h"
#include "ULang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer, so a control can be created, named and placed
// in one expression.
template <class T> T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TFormSkinPreview::TFormSkinPreview(TLanguage* language, QWidget* parent)
    : QWidget(parent)
    , PreviewManager(new TSkinManager(this, this))
{
    setObjectName("FormSkinPreview");
    // Lets a style sheet paint this plain QWidget's background, so the skin's background shows in
    // the preview.
    setAttribute(Qt::WA_StyledBackground);
    // Clicks pass through the preview, so its sample controls cannot be changed.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);

    auto pcPreview = Named(new QTabWidget, "pcPreview");
    auto tsPreviewGeneral = Named(new QWidget, "tsPreviewGeneral");
    auto general = new QGridLayout(tsPreviewGeneral);
    general->addWidget(Named(new QLabel("lbPreviewText"), "lbPreviewText"), 0, 0);
    auto edit = Named(new QLineEdit("edtPreview"), "edtPreview");
    general->addWidget(edit, 0, 1);
    auto combo = Named(new QComboBox, "cbxPreview");
    general->addWidget(combo, 1, 1);
    general->addWidget(Named(new QLabel("lbPreviewList"), "lbPreviewList"), 1, 0);
    auto check = Named(new QCheckBox("ckPreview"), "ckPreview");
    check->setChecked(true);
    general->addWidget(check, 2, 0);
    auto radio = Named(new QRadioButton("rbPreview"), "rbPreview");
    radio->setChecked(true);
    general->addWidget(radio, 2, 1);
    auto progress = Named(new QProgressBar, "pbPreview");
    // A fixed value, so the bar shows both a filled and an empty part.
    progress->setValue(60);
    general->addWidget(progress, 3, 0, 1, 2);
    auto buttons = new QHBoxLayout;
    buttons->addWidget(Named(new QPushButton("btnPreview"), "btnPreview"));
    // Disabled so the preview also shows the skin's disabled button look.
    auto disabled = Named(new QPushButton("btnPreviewDisabled"), "btnPreviewDisabled");
    disabled->setEnabled(false);
    buttons->addWidget(disabled);
    general->addLayout(buttons, 4, 0, 1, 2);
    // The empty stretching row below the controls keeps them packed at the top of the tab.
    general->setRowStretch(5, 1);

    auto tsPreviewList = Named(new QWidget, "tsPreviewList");
    auto listLayout = new QVBoxLayout(tsPreviewList);
    auto list = Named(new QListWidget, "lbxPreview");
    listLayout->addWidget(list);
    pcPreview->addTab(tsPreviewGeneral, "tsPreviewGeneral");
    pcPreview->addTab(tsPreviewList, "tsPreviewList");

    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(pcPreview, 1);

    if (language)
        language->TranslateForm(this);
    // The combo and the list only have entries when TranslateForm added them; the second list row
    // is made current so both a selected and an unselected row show.
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    if (list->count() > 1)
        list->setCurrentRow(1);
}

#pragma once

#include <QWidget>

class TLanguage;
class TSkinManager;

// A sample of the usual controls, skinned by its own PreviewManager only: shows a skin
// without changing the program's. It takes no input.
class TFormSkinPreview : public QWidget {
    Q_OBJECT
public:
    explicit TFormSkinPreview(TLanguage* language, QWidget* parent = nullptr);

    TSkinManager* PreviewManager;
};

#pragma once

#include <QDialog>
#include <functional>

class QLabel;
class QTabWidget;
class TPictureBox;
class TfrmSplash;

namespace zrt {

// The runtime's about box: the splash's picture, the application's title, version and
// author, its description on a second page when there is one, and the maker's link.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    // `splash` gives the picture each time the box shows; null: no picture.
    explicit TfrmAbout(const TfrmSplash* splash, QWidget* parent = nullptr);

    // An application parameter of group 0 by key (empty when unset).
    std::function<QString(const QString& key)> Param;

    QTabWidget* pcMain;
    QWidget *tsAbout, *tsDescription;
    TPictureBox *imgPNG, *imgSplash;
    QLabel *lbTitle, *lbVersion, *lbAuthor, *lbLink, *lbDescription;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    const TfrmSplash* fSplash;
};

} // namespace zrt

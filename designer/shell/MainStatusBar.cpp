/*
 * Builds the status bar from eight framed labels, each with a preferred width. A label can shrink
 * on a narrow window unless SetFixedText has pinned it to its text, and the last panel takes any
 * width left over.
 */
#include "MainStatusBar.h"

#include <QLabel>

namespace {

// A panel that asks for its width but gives way when the window is narrower, down to the text
// it must never cut.
class TStatusPanel : public QLabel {
public:
    TStatusPanel(int width, QWidget* parent) : QLabel(parent), fWidth(width) {}
    // The preferred width is the larger of the set width and the kept text width. The height is
    // the label's own.
    QSize sizeHint() const override { return { std::max(fWidth, fKept), QLabel::sizeHint().height() }; }
    // A panel can shrink down to 16 px, or down to the kept text width once Keep(true) has set it.
    QSize minimumSizeHint() const override { return { std::max(kLeast, fKept), QLabel::minimumSizeHint().height() }; }
    void Keep(bool whole)
    {
        // The text width is measured at the time of the call. A later text change is not
        // re-measured until Keep is called again.
        fKept = whole ? QLabel::sizeHint().width() : 0;
        updateGeometry();
    }

private:
    static constexpr int kLeast = 16;
    int fWidth;
    int fKept = 0;
};

} // namespace

TMainStatusBar::TMainStatusBar(QWidget* parent) : QStatusBar(parent)
{
    // The preferred widths, in pixels, indexed by panel number.
    static constexpr int widths[kPanelCount] = { 380, 50, 135, 200, 60, 75, 400, 50 };
    setObjectName("StatusBar");
    setSizeGripEnabled(false);
    for (int i = 0; i < kPanelCount; ++i) {
        fPanels[i] = new TStatusPanel(widths[i], this);
        fPanels[i]->setObjectName(QString("StatusPanel%1").arg(i));
        fPanels[i]->setFrameShape(QFrame::StyledPanel);
        fPanels[i]->setFrameShadow(QFrame::Sunken);
        // Only the last panel has stretch 1, so it takes whatever width the others leave.
        addPermanentWidget(fPanels[i], i == kPanelCount - 1 ? 1 : 0);
    }
}

void TMainStatusBar::SetFixedText(int index, const QString& text)
{
    auto panel = static_cast<TStatusPanel*>(fPanels[index]);
    panel->setText(text);
    panel->Keep(true);
}

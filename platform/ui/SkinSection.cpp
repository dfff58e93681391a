#include "SkinSection.h"

#include <QEvent>
#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace {

// Gives its widget the section on Enter and takes it back on Leave (or when it hides, as
// nothing tells it that the mouse has gone).
class THoverSection : public QObject {
public:
    THoverSection(QWidget* widget, const QString& section)
        : QObject(widget)
        , fSection(section)
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
        case QEvent::Enter:
            SetSkinSection(widget, fSection);
            break;
        case QEvent::Leave:
        case QEvent::Hide:
            SetSkinSection(widget, QString());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QString fSection;
};

} // namespace

QString SkinSection(const QWidget* widget)
{
    return widget->property(kSkinSectionProperty).toString();
}

void SetSkinSection(QWidget* widget, const QString& section)
{
    if (widget->property(kSkinSectionProperty).isValid() && SkinSection(widget) == section)
        return;
    widget->setProperty(kSkinSectionProperty, section);
    // a style sheet reads properties when it polishes
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

void SkinSectionWhileHovered(QWidget* widget, const QString& section)
{
    SetSkinSection(widget, QString());
    new THoverSection(widget, section);
}

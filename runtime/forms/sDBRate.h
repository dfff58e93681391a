#pragma once

#include <QList>
#include <QPixmap>
#include <QToolButton>
#include <functional>

namespace zdb {
class TDataSource;
class TFieldBinder;
}

// The six rating pictures, 100 x 19, showing 0 to 5 stars.
const QList<QPixmap>& RatingPictures();

// A button showing the rating stored in an integer column; each click raises it by one and
// wraps back to 0 after the highest. OnClick runs before the value changes.
class TsDBRate : public QToolButton {
    Q_OBJECT
public:
    TsDBRate(zdb::TDataSource& source, const QString& dataField, QWidget* parent = nullptr);

    std::function<void()> OnClick;
    int ImageIndex() const { return fIndex; }
    void Click();

private:
    void DataChange();
    void ShowIndex(int index);

    zdb::TFieldBinder* fLink = nullptr;
    int fIndex = 0;
};

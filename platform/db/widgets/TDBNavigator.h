#pragma once

#include <QWidget>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>

class QToolButton;

namespace zdb {

class TDataSource;

enum class TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh
};
inline constexpr int kNavigateBtnCount = 10;

// A row of buttons that move through a data source's data set and edit it. Each button is
// enabled when its operation can run; errors go to the data source's OnError. Every command but
// Cancel first has the controls write what is being typed (TDataSet::UpdateRecord).
class TDBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit TDBNavigator(QWidget* parent = nullptr);
    ~TDBNavigator() override;

    void SetDataSource(TDataSource* source);
    TDataSource* DataSource() const;
    void SetVisibleButtons(std::initializer_list<TNavigateBtn> buttons);
    // Tool tips in the order of TNavigateBtn.
    void SetHints(const QStringList& hints);
    QToolButton* Button(TNavigateBtn button) const { return fButtons[int(button)]; }

    // Asked before a delete; false keeps the record. Unset: no question.
    std::function<bool()> ConfirmDelete;

    void BtnClick(TNavigateBtn button); // what a click on the button does
    void UpdateButtons();

private:
    class TLink;
    std::unique_ptr<TLink> fLink;
    std::array<QToolButton*, kNavigateBtnCount> fButtons {};
};

} // namespace zdb

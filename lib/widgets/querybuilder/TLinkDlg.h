/*
 * Declares the link dialog, whose two button groups hold the chosen join operator and join type as
 * checked ids.
 */
#pragma once

#include <QDialog>

class QButtonGroup;
class QLabel;

// The operator and the join type of one link.
class TLinkDlg : public QDialog {
    Q_OBJECT
public:
    explicit TLinkDlg(QWidget* parent);

    void SetLink(const QString& alias1, const QString& field1, const QString& alias2, const QString& field2,
        int joinOperator, int joinType);
    int JoinOperator() const;
    int JoinType() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Alias1, field1, alias2, field2, in SetLink's order.
    QLabel* fTexts[4];
    QButtonGroup* fOperators;
    QButtonGroup* fTypes;
};

#pragma once

#include <QLineEdit>
#include <QTableWidget>

class QToolButton;

// The in-place editor of a criterion, with the button that opens the expression builder.
class TExpEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TExpEdit(QWidget* parent);
    QToolButton* EditButton() const { return fButton; }

signals:
    void EditButtonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QToolButton* fButton;
};

// The criteria on screen: one criterion per row, its connector in the vertical header.
// Dragging a row header moves the criterion itself.
class TCriteriaGridView : public QTableWidget {
    Q_OBJECT
public:
    explicit TCriteriaGridView(QWidget* parent);
    ~TCriteriaGridView() override;

    void Show(const QStringList& criteria, const QStringList& labels);
    void EditRow(int row); // opens the criterion's editor, with the focus in it

signals:
    void CriterionEdited(int row, const QString& text); // rows from 0
    void CriterionMoved(int from, int to);
    void OnEditButtonClick(int col, int row);

private:
    void SectionMoved(int logical, int oldVisual, int newVisual);
};

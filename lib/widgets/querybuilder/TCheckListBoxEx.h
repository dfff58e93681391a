#pragma once

#include <QFrame>
#include <QListWidget>
#include <functional>

class QLabel;

// The field list of a table window: checkable items, linked ones in bold, dragged onto
// another window's item to link them.
class TFieldList : public QListWidget {
    Q_OBJECT
public:
    explicit TFieldList(QWidget* parent);
    QList<bool> Linked;

    // Asked while a field of another window is dragged over `item`, and on its drop.
    std::function<bool(const QString& sourceAlias, int sourceItem, int item)> CanDrop;
    std::function<void(const QString& sourceAlias, int sourceItem, int item)> Drop;
    QString Alias;

protected:
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    QStringList mimeTypes() const override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool Accepts(QDropEvent* event, int& sourceItem, QString& sourceAlias, int& item) const;
};

// One table window of the diagram: a caption bar with a close box, the field list and a size
// grip. It keeps the fixed frame of the query model.
class TCheckListBoxEx : public QFrame {
    Q_OBJECT
public:
    explicit TCheckListBoxEx(QWidget* parent);

    QString TableName;
    QString Alias;
    TFieldList* List() const { return fList; }

    void SetTableName(const QString& name); // the alias too
    void SetAlias(const QString& alias);    // and the caption
    void AddItem(const QString& text);
    void SetChecked(int item, bool checked); // without OnItemCheck
    void SetLinked(int item, bool linked);
    QRect ClientRect() const; // the list's client area, in the parent's coordinates
    QRect ItemRect(int item) const; // in the parent's coordinates

signals:
    void OnMoved();
    void OnCloseTable();
    void OnItemCheck(int item, bool checked);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* fCaption;
    TFieldList* fList;
    QPoint fDragOffset;
    bool fDragging = false;
};

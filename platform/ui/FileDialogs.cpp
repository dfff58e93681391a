/*
 * Finds the dialog's tree view by its object name and its file model by type; if either is
 * missing, it does nothing.
 */
#include "FileDialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTimer>
#include <QTreeView>

void FitFileDialogColumns(QFileDialog& dialog)
{
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!tree || !files)
        return;
    // A zero-interval single-shot timer gathers the bursts of model signals into one resize once
    // control returns to the event loop, since restarting a running timer only postpones it.
    auto* fit = new QTimer(tree);
    fit->setSingleShot(true);
    fit->setInterval(0);
    QObject::connect(fit, &QTimer::timeout, tree, [tree] {
        for (int column = 0; tree->model() && column < tree->model()->columnCount(); ++column)
            tree->resizeColumnToContents(column);
    });
    const auto later = [fit] { fit->start(); };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, fit, later);
    QObject::connect(files, &QAbstractItemModel::rowsInserted, fit, later);
    QObject::connect(files, &QAbstractItemModel::dataChanged, fit, later);
}

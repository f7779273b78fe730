// SPDX-License-Identifier: GPL-3.0-or-later
// Background directory reading for the directory list, newest request wins.
#include "app/directory_list/directory_list.h"

#include <QFutureWatcher>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QtConcurrent>
#include <algorithm>

#include "app/directory_list/directory_model.h"

// Shows the files of one directory as flat rows of a tree view, read by a background task.
// setDirectory empties the model, raises generation_ and starts the scan; takeScan receives the
// result in the list's own thread and fills the model only if that generation is still current.
// scanFinished follows once the rows are in. The selection methods work on the model's row
// numbers, which hold only until the entries are next replaced.
DirectoryList::DirectoryList(QWidget *parent)
    : QTreeView(parent), model_(new DirectoryModel(this)) {
    setModel(model_);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setAlternatingRowColors(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(true);
    header()->setSectionsMovable(false);
    const int digit = fontMetrics().horizontalAdvance('0');
    setColumnWidth(DirectoryModel::Name, digit * 28);
    setColumnWidth(DirectoryModel::Size, digit * 9);
    setColumnWidth(DirectoryModel::Date, digit * 19);
}

void DirectoryList::keyPressEvent(QKeyEvent *event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the keypad carries KeypadModifier, so that bit is masked out; with Shift, Ctrl or
    // Alt the key goes to the base class.
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (enter && plain && currentIndex().isValid()) {
        emit returnPressed();
        event->accept();
        return;
    }
    QTreeView::keyPressEvent(event);
}

void DirectoryList::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const {
    QTreeView::drawRow(painter, option, index);
    // Without an active entry currentIndex().row() is -1, which matches no drawn row.
    if (hasFocus() || index.row() != currentIndex().row()) {
        return;
    }
    // The frame spans the viewport rather than the columns, so both its sides stay visible when
    // the list is scrolled sideways.
    const QRect row(0, option.rect.top(), viewport()->width(), option.rect.height());
    painter->save();
    // The text colour stands out on a selected row and on a plain one.
    painter->setPen(palette().color(QPalette::Text));
    painter->setBrush(Qt::NoBrush);
    // drawRect puts the right and bottom lines one pixel beyond the rectangle's size, so it is
    // shrunk by one to stay inside the row.
    painter->drawRect(row.adjusted(0, 0, -1, -1));
    painter->restore();
}

void DirectoryList::setDirectory(const std::string &directory) {
    directory_ = directory;
    // The number goes up for an empty path too, which outdates a scan still running. After two
    // quick calls numbered 1 and 2, the result of 1 is dropped even if it arrives last.
    const uint64_t generation = ++generation_;
    model_->setEntries({});
    if (directory.empty()) {
        scanning_ = false;
        // Emitted before setDirectory returns, unlike the signal of a real scan.
        emit scanFinished();
        return;
    }
    scanning_ = true;
    auto *watcher = new QFutureWatcher<std::vector<DirectoryEntry>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        takeScan(generation, watcher->result());
        watcher->deleteLater();
    });
    // The future is set after connecting so that a scan that ends quickly is not missed. The task
    // works on its own copy of the path, since directory_ may change meanwhile.
    watcher->setFuture(
        QtConcurrent::run([directory] { return list_plain_files(directory, true); }));
}

void DirectoryList::takeScan(uint64_t generation, std::vector<DirectoryEntry> entries) {
    if (generation != generation_) {
        return;  // a newer directory was asked for meanwhile
    }
    scanning_ = false;
    model_->setEntries(std::move(entries));
    emit scanFinished();
}

int DirectoryList::entryCount() const {
    return model_->rowCount();
}

void DirectoryList::selectAllEntries() {
    if (entryCount() > 0) {
        selectAll();
    }
}

void DirectoryList::toggleAllEntries() {
    const int rows = entryCount();
    if (rows == 0) {
        return;
    }
    // The range covers every column because selectedRows() reports only rows selected in full, and
    // selecting through the selection model bypasses the view's SelectRows behaviour.
    const QItemSelection everything(model_->index(0, 0),
                                    model_->index(rows - 1, DirectoryModel::ColumnCount - 1));
    selectionModel()->select(everything, QItemSelectionModel::Toggle);
}

int DirectoryList::selectedCount() const {
    return static_cast<int>(selectionModel()->selectedRows().size());
}

std::vector<SelectedFile> DirectoryList::selectedFiles() const {
    std::vector<int> rows;
    for (const QModelIndex &index : selectionModel()->selectedRows()) {
        rows.push_back(index.row());
    }
    // selectedRows() promises no list order, so the rows are sorted first.
    std::sort(rows.begin(), rows.end());
    std::vector<SelectedFile> files;
    files.reserve(rows.size());
    for (int row : rows) {
        const DirectoryEntry &entry = model_->entry(row);
        files.push_back({entry.name, entry.comment});
    }
    return files;
}

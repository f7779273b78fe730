// SPDX-License-Identifier: GPL-3.0-or-later
// Directory list rows, shown the way a file manager shows them.
#include "app/directory_list/directory_model.h"

#include <QDateTime>
#include <QLocale>

#include "app/texts/app_texts.h"
#include "app/widgets/field_bytes.h"

// Holds the entries of one directory as a flat table and turns them into display text whenever a
// view asks. setEntries replaces the whole table, while setComment changes one cell and announces
// just that cell. The stored bytes, size and time stay as they are; only data() formats them.
// entry() does not check its row, so callers must pass one from 0 up to rowCount() - 1.
DirectoryModel::DirectoryModel(QObject *parent) : QAbstractTableModel(parent) {}

void DirectoryModel::setEntries(std::vector<DirectoryEntry> entries) {
    // A reset makes attached views forget their selection and active entry, so a selection has to
    // be made again after the new rows are in.
    beginResetModel();
    entries_ = std::move(entries);
    endResetModel();
}

void DirectoryModel::setComment(int row, std::string comment) {
    if (row < 0 || row >= rowCount()) {
        return;
    }
    entries_[static_cast<size_t>(row)].comment = std::move(comment);
    const QModelIndex cell = index(row, Comment);
    // Both roles are named because the cell's text and its tooltip come from the same comment.
    emit dataChanged(cell, cell, {Qt::DisplayRole, Qt::ToolTipRole});
}

int DirectoryModel::rowCount(const QModelIndex &parent) const {
    // A valid parent is a cell, and cells have no children; this keeps the table flat.
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

int DirectoryModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DirectoryModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const DirectoryEntry &file = entry(index.row());
    // Has to come before the role check below, which answers all remaining roles with nothing.
    if (role == Qt::TextAlignmentRole && index.column() == Size) {
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole) {
        return {};
    }
    switch (index.column()) {
        case Name:
            return shown_text(file.name);
        case Size:
            // Units are steps of 1024 with one decimal: 1536 bytes show as 1.5 kB in an English
            // locale.
            return QLocale().formattedDataSize(static_cast<qint64>(file.size), 1,
                                               QLocale::DataSizeTraditionalFormat);
        case Date:
            // The stored time counts seconds since the epoch and is shown in local time.
            return QLocale().toString(
                QDateTime::fromSecsSinceEpoch(static_cast<qint64>(file.modified)),
                QLocale::ShortFormat);
        case Comment:
            return shown_text(file.comment);
        default:
            return {};
    }
}

QVariant DirectoryModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    switch (section) {
        case Name:
            return window_text(WindowTextId::kNameColumn);
        case Size:
            return window_text(WindowTextId::kSizeColumn);
        case Date:
            return window_text(WindowTextId::kDateColumn);
        case Comment:
            return ui_text(Text::kComment);
        default:
            return {};
    }
}

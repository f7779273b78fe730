// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the directory list: name, size, date and comment of each plain file.
#pragma once

#include <QAbstractTableModel>
#include <string>
#include <vector>

#include "file/directory_scan.h"

class DirectoryModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    enum Column { Name, Size, Date, Comment, ColumnCount };

    explicit DirectoryModel(QObject *parent = nullptr);

    // Replaces every row (one model reset).
    void setEntries(std::vector<DirectoryEntry> entries);
    const DirectoryEntry &entry(int row) const { return entries_[static_cast<size_t>(row)]; }
    // Replaces the comment of `row` (its bytes, as stored), so that its row
    // and the selection a generation takes show it at once.
    void setComment(int row, std::string comment);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

  private:
    std::vector<DirectoryEntry> entries_;
};

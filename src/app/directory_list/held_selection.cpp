// SPDX-License-Identifier: GPL-3.0-or-later
// Selecting directory-list entries by position, now or once the listing is in.
#include "app/directory_list/held_selection.h"

#include <QItemSelection>
#include <algorithm>

#include "app/directory_list/directory_list.h"
#include "app/directory_list/directory_model.h"
#include "settings/project_settings.h"

// Reads a list's selection as sorted row numbers and puts such a selection back.
// HeldSelection::apply selects at once when the list is idle; during a scan it keeps the positions
// with the directory's path and waits for scanFinished. listingFinished then selects only if the
// list still has that directory. It calls drop() first, which disconnects, so a held selection is
// used at most once.
std::vector<int32_t> selected_positions_of(const DirectoryList &list) {
    std::vector<int32_t> positions;
    for (const QModelIndex &index : list.selectionModel()->selectedRows()) {
        positions.push_back(index.row());
    }
    std::sort(positions.begin(), positions.end());
    return positions;
}

void select_entries_at(DirectoryList &list, const std::vector<int32_t> &positions) {
    const std::vector<size_t> rows =
        selected_positions(positions, static_cast<size_t>(list.entryCount()));
    const DirectoryModel *model = list.directoryModel();
    const int lastColumn = DirectoryModel::ColumnCount - 1;
    // One range per run of neighbouring rows keeps large selections quick.
    QItemSelection selection;
    // Rows 2, 3, 4 and 7 become two ranges, 2 to 4 and 7 to 7. Each range reaches the last column
    // so that selectedRows() counts its rows.
    for (size_t i = 0; i < rows.size();) {
        size_t end = i;
        while (end + 1 < rows.size() && rows[end + 1] == rows[end] + 1) {
            ++end;
        }
        selection.select(model->index(static_cast<int>(rows[i]), 0),
                         model->index(static_cast<int>(rows[end]), lastColumn));
        i = end + 1;
    }
    // With no rows left, the empty selection still clears the old one.
    list.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

HeldSelection::~HeldSelection() {
    // The connected lambda holds this object's address, so the connection must not outlive it.
    drop();
}

void HeldSelection::apply(DirectoryList &list, std::vector<int32_t> positions) {
    drop();
    if (!list.isScanning()) {
        select_entries_at(list, positions);
        return;
    }
    held_ = true;
    directory_ = list.directory();
    positions_ = std::move(positions);
    // Connected after the list's own select-all, so this one has the last word.
    connection_ = QObject::connect(&list, &DirectoryList::scanFinished, &list,
                                   [this, &list] { listingFinished(list); });
}

bool HeldSelection::isHeldFor(const DirectoryList &list) const {
    return held_ && list.directory() == directory_;
}

void HeldSelection::drop() {
    // Harmless when nothing is held: disconnecting an empty connection does nothing.
    QObject::disconnect(connection_);
    connection_ = {};
    held_ = false;
    positions_.clear();
    directory_.clear();
}

void HeldSelection::listingFinished(DirectoryList &list) {
    // The comparison and the move come before drop(), which clears both the path and the
    // positions.
    const bool sameDirectory = list.directory() == directory_;
    const std::vector<int32_t> positions = std::move(positions_);
    drop();
    if (sameDirectory) {
        select_entries_at(list, positions);
    }
}

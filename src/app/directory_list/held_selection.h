// SPDX-License-Identifier: GPL-3.0-or-later
// A stored selection of the directory list, applied by position once its listing is complete.
#pragma once

#include <QMetaObject>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

class DirectoryList;

// The positions of the selected entries of `list`, in list order.
std::vector<int32_t> selected_positions_of(const DirectoryList &list);

// Deselects every entry of `list`, then selects the entries at `positions`
// that lie inside it (others are ignored). The active entry stays as it is.
void select_entries_at(DirectoryList &list, const std::vector<int32_t> &positions);

// A loaded project sets the source directory, whose listing arrives later
// and then selects everything. The stored selection waits here until that
// listing is in and replaces the select-all; a listing of another directory
// asked for meanwhile drops it.
class HeldSelection {
  public:
    HeldSelection() = default;
    HeldSelection(const HeldSelection &) = delete;
    HeldSelection &operator=(const HeldSelection &) = delete;
    ~HeldSelection();

    // Applies `positions` to `list` at once when its listing is complete,
    // otherwise when the listing of its current directory has finished.
    // Replaces a selection still held.
    void apply(DirectoryList &list, std::vector<int32_t> positions);

    // True while a selection waits for the listing of `list`'s directory.
    bool isHeldFor(const DirectoryList &list) const;
    const std::vector<int32_t> &positions() const { return positions_; }

    // Forgets a held selection.
    void drop();

  private:
    void listingFinished(DirectoryList &list);

    QMetaObject::Connection connection_;
    std::string directory_;
    std::vector<int32_t> positions_;
    bool held_ = false;
};

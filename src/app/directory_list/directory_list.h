// SPDX-License-Identifier: GPL-3.0-or-later
// The directory list: the plain files of one directory, read in the background, multi-select.
#pragma once

#include <QString>
#include <QTreeView>
#include <cstdint>
#include <string>
#include <vector>

#include "file/directory_scan.h"
#include "gallery/plan/file_list.h"

class DirectoryModel;

class DirectoryList : public QTreeView {
    Q_OBJECT
  public:
    explicit DirectoryList(QWidget *parent = nullptr);

    // Empties the list and starts reading `directory` (the bytes the file
    // system names it by) in the background; scanFinished follows when its
    // entries are in. A reading started earlier that finishes later is
    // dropped. An empty path lists nothing.
    void setDirectory(const std::string &directory);
    const std::string &directory() const { return directory_; }
    bool isScanning() const { return scanning_; }

    int entryCount() const;
    void selectAllEntries();
    void toggleAllEntries();
    int selectedCount() const;
    // The selected entries in list order, with their file comments.
    std::vector<SelectedFile> selectedFiles() const;
    DirectoryModel *directoryModel() const { return model_; }

  signals:
    // The reading of the current directory is done and its entries shown.
    void scanFinished();
    // Return or Enter on the active entry: the keyboard's double click.
    void returnPressed();

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    // Frames the active entry's row even while the list lacks the focus:
    // Return in the comment field moves the active entry, and the styles
    // mark it only for a focused list.
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;

  private:
    void takeScan(uint64_t generation, std::vector<DirectoryEntry> entries);

    DirectoryModel *model_;
    std::string directory_;
    uint64_t generation_ = 0;
    bool scanning_ = false;
};

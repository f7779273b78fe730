// SPDX-License-Identifier: GPL-3.0-or-later
// Plans the names of every output of a run, folders and pages first.
#include "gallery/plan/output_plan.h"

#include <array>

#include "file/path_join.h"
#include "file/safe_output.h"
#include "settings/output_name_rules.h"
#include "styles/common/page_names.h"
#include "styles/style.h"

OutputPlan::OutputPlan(const GallerySettings &settings, int pages)
    : destination_(settings.tDstName),
      pictureDir_(settings.tPictureDir),
      previewDir_(settings.tPreviewDir),
      pictureKey_(folder_key(settings.tPictureDir)),
      previewKey_(folder_key(settings.tPreviewDir)),
      style_(&page_style(settings.pageStyle)) {
    // With one folder for both, an entry's thumbnail and picture would be
    // one file: no name could ever be free for both.
    blocked_ = check_output_names(settings).has_value() || pictureKey_ == previewKey_;
    // The update record and its journal stand in the destination whether
    // or not this run keeps them: an output under their names would be
    // taken for a record, or overwritten by one.
    for (const std::string_view name : {kManifestName, kJournalName}) {
        taken_.emplace(key("", std::string(name)), Owner::kReserved);
    }
    take_folder(pictureKey_);
    take_folder(previewKey_);
    for (int page = 0; page < pages; ++page) {
        const std::string name = page_name(page, settings.tHtmlName);
        const auto [at, added] = taken_.emplace(key("", name), Owner::kIndexPage);
        if (!added && at->second == Owner::kFolder) {
            blocked_ = true;
        }
        indexPages_.push_back(AddPart(destination_, name));
    }
}

// A name of the temporary form is never free: the run would take its own
// output for a file a killed run left, and remove it.
bool OutputPlan::free(const std::string &fileKey) const {
    const size_t slash = fileKey.rfind('/');
    const std::string name = slash == std::string::npos ? fileKey : fileKey.substr(slash + 1);
    return taken_.count(fileKey) == 0 && !is_temporary_output_name(name);
}

std::string OutputPlan::key(const std::string &folderKey, const std::string &name) const {
    return folderKey.empty() ? fold_case(name) : folderKey + "/" + fold_case(name);
}

// The key of the file that `folder` joined with `name` (one component)
// names: the join puts no "/" after a folder ending in ":", so the file's
// folder is whatever comes before the joined path's last "/".
std::string OutputPlan::file_key(const std::string &folder, const std::string &name) const {
    const std::string joined = AddPart(folder, name);
    const size_t slash = joined.rfind('/');
    if (slash == std::string::npos) {
        return fold_case(joined);
    }
    return key(folder_key(joined.substr(0, slash)), joined.substr(slash + 1));
}

// Every folder on the way to `folderKey` is an entry of its parent.
void OutputPlan::take_folder(const std::string &folderKey) {
    for (size_t end = folderKey.find('/'); end != std::string::npos;
         end = folderKey.find('/', end + 1)) {
        taken_.emplace(folderKey.substr(0, end), Owner::kFolder);
    }
    if (!folderKey.empty()) {
        taken_.emplace(folderKey, Owner::kFolder);
    }
}

std::string OutputPlan::reserve_shared(const std::string &folder, const std::string &name) {
    const std::string sharedFolder = folder_key(folder);
    take_folder(sharedFolder);
    // A search of its own: how far the entries' searches got says nothing
    // about one folder's names alone. Shared files are few.
    FreeNameSearch search;
    const std::string planned = search.first_free(name, name, [&](const std::string &candidate) {
        return free(file_key(folder, candidate));
    });
    taken_.emplace(file_key(folder, planned), Owner::kShared);
    sharedPaths_.push_back(AddPart(AddPart(destination_, folder), planned));
    return planned;
}

// Whether an index page's name leads into `folder` of the destination
// (a page name with a "/" in it).
bool OutputPlan::holds_index_page(const std::string &folder) const {
    const std::string inside = fold_case(AddPart(destination_, folder)) + "/";
    for (const std::string &page : indexPages_) {
        if (fold_case(page).rfind(inside, 0) == 0) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> OutputPlan::add_albums(const std::vector<std::string> &folderNames) {
    std::vector<std::string> planned;
    FreeNameSearch search;
    for (const std::string &folderName : folderNames) {
        const std::string candidate = as_path_component(folderName);
        const std::string name =
            search.first_free(candidate, fold_case(candidate), [&](const std::string &option) {
                return free(file_key("", option)) && !holds_index_page(option);
            });
        taken_.emplace(file_key("", name), Owner::kAlbum);
        planned.push_back(name);
    }
    return planned;
}

// The files of an entry named `name`: thumbnail, picture and page, then
// the style's extras in the order of PlannedPicture::extras.
std::vector<OutputPlan::EntryFile> OutputPlan::entry_files(const std::string &name) const {
    const EntryFiles styled = style_->entry_files(name);
    std::vector<EntryFile> files{{true, styled.thumbnail}, {false, name}, {false, name + ".html"}};
    for (const EntryFileName &extra : styled.extras) {
        files.push_back({extra.inPreviewDir, extra.name});
    }
    return files;
}

PlannedPicture OutputPlan::plan_entry(const std::string &listedName) {
    std::string candidate = listedName;
    change_url(candidate);
    candidate = as_path_component(candidate);
    if (candidate.empty() || blocked_) {
        return PlannedPicture();
    }
    const auto keyOf = [this](const EntryFile &file) {
        return file_key(file.inPreviewDir ? previewDir_ : pictureDir_, file.name);
    };
    const auto allFree = [&](const std::string &name) {
        for (const EntryFile &file : entry_files(name)) {
            if (!free(keyOf(file))) {
                return false;
            }
        }
        return true;
    };
    PlannedPicture planned;
    planned.name = search_.first_free(candidate, fold_case(candidate), allFree);
    const std::vector<EntryFile> files = entry_files(planned.name);
    for (const EntryFile &file : files) {
        taken_.emplace(keyOf(file), Owner::kEntry);
    }
    const std::string previewFolder = AddPart(destination_, previewDir_);
    const std::string pictureFolder = AddPart(destination_, pictureDir_);
    planned.thumbnailName = files[0].name;
    planned.thumbnailPath = AddPart(previewFolder, planned.thumbnailName);
    planned.picturePath = AddPart(pictureFolder, planned.name);
    planned.pagePath = planned.picturePath + ".html";
    for (size_t i = 3; i < files.size(); ++i) {
        const EntryFile &file = files[i];
        planned.extras.push_back(
            ExtraOutput{file.inPreviewDir, file.name,
                        AddPart(file.inPreviewDir ? previewFolder : pictureFolder, file.name)});
    }
    return planned;
}

void OutputPlan::add_pictures(const std::vector<std::string> &names) {
    pictures_.reserve(pictures_.size() + names.size());
    for (const std::string &name : names) {
        pictures_.push_back(plan_entry(name));
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Project files read into and written from the main window's gadgets.
#include "app/settings_files/project_menu.h"

#include <QSignalBlocker>
#include <optional>
#include <string>

#include "app/directory_list/held_selection.h"
#include "app/settings_files/color_menu.h"
#include "app/settings_files/window_files.h"
#include "app/widgets/field_bytes.h"
#include "app/windows/main_window.h"
#include "settings/gadget_values.h"
#include "settings/project_settings.h"

namespace {

using OptionalText = std::optional<std::string>;
using OptionalNumber = std::optional<int32_t>;

// A text row: the field's bytes, so what a file gave it is written back
// byte for byte.
std::string text_of(const QLineEdit *field) {
    return field_bytes(field);
}

// Gives the 0 or 1 kept in the record; the setters below turn it back into a box state through
// check_box_state.
int32_t state_of(const QCheckBox *box) {
    return box->isChecked() ? 1 : 0;
}

// An absent value leaves the field as it is. All the setters here share this rule, so a record
// that lacks some lines changes only the gadgets it names.
void set_quietly(QLineEdit *field, const OptionalText &text) {
    if (text) {
        set_field_bytes_silently(field, *text);
    }
}

void set_quietly(QCheckBox *box, const OptionalNumber &number) {
    if (number) {
        // The blocker lives until the end of this block, so only this one change is silent and the
        // box notifies again afterwards.
        const QSignalBlocker blocker(box);
        box->setChecked(check_box_state(*number));
    }
}

void set_notifying(PathField *field, const OptionalText &text) {
    if (text) {
        field->setBytes(*text);
    }
}

void set_notifying(QCheckBox *box, const OptionalNumber &number) {
    if (number) {
        box->setChecked(check_box_state(*number));
    }
}

void set_notifying(QComboBox *choice, const OptionalNumber &index) {
    // The presence test must come first, because the index is dereferenced for the range check.
    // With three labels, 0 to 2 can be set, while 3 leaves the choice alone.
    if (index && is_valid_choice(*index, choice->count())) {
        choice->setCurrentIndex(*index);
    }
}

void set_notifying(RadioGroup *radio, const OptionalNumber &index) {
    if (index && is_valid_choice(*index, radio->count())) {
        radio->setActive(*index);
    }
}

// Lines 20 to 33.
void apply_options(MainWindow &w, const ProjectRecord &r) {
    // Silent and notifying setters are mixed on purpose of order: a listener of a notifying gadget
    // can run while the rows after it still hold their old values. The preview choice, for one, is
    // set before the preview width and height.
    set_quietly(w.OB_ASPECTP, r.keepPreviewAspect);
    set_quietly(w.OB_ASPECTS, r.keepPictureAspect);
    set_quietly(w.OB_COLUMNS, r.picturesInColumn);
    set_notifying(w.OB_PICTURES, r.preview);
    set_notifying(w.OB_SCALEPRV, r.scalePreview);
    set_quietly(w.OB_PREVIEWWIDTH, r.previewWidth);
    set_quietly(w.OB_PREVIEWHEIGHT, r.previewHeight);
    set_notifying(w.OB_JPEG, r.saveAsLoaded);
    set_notifying(w.OB_SCALE, r.scale);
    set_quietly(w.OB_WIDTH, r.width);
    set_quietly(w.OB_HEIGHT, r.height);
    set_notifying(w.OB_Scale_Mode, r.scaleMode);
    set_notifying(w.OB_COMMENTS_PAGE, r.commentsPage);
    set_notifying(w.OB_COMMENTS_SUBPAGE, r.commentsSubpage);
}

}  // namespace

ProjectRecord project_from_window(const MainWindow &w, const std::vector<int32_t> &selection) {
    ProjectRecord r;
    r.siteTitle = text_of(w.OB_TITLE);
    // The two directories are path fields with a byte interface of their own; the plain text rows
    // go through text_of.
    r.sourceDirectory = w.OB_SRCDIR->bytes();
    r.destinationDirectory = w.OB_DSTDIR->bytes();
    r.htmlFileName = text_of(w.OB_FILENAME);
    r.pictureDirectory = text_of(w.OB_PICTUREDIR);
    r.previewDirectory = text_of(w.OB_PREVIEWDIR);
    r.colors = colors_from_window(w);
    r.keepPreviewAspect = state_of(w.OB_ASPECTP);
    r.keepPictureAspect = state_of(w.OB_ASPECTS);
    r.picturesInColumn = text_of(w.OB_COLUMNS);
    // A combo box with nothing selected gives -1, which is stored as it stands; on loading, the
    // range check keeps such a value from reaching the gadget.
    r.preview = w.OB_PICTURES->currentIndex();
    r.scalePreview = w.OB_SCALEPRV->currentIndex();
    r.previewWidth = text_of(w.OB_PREVIEWWIDTH);
    r.previewHeight = text_of(w.OB_PREVIEWHEIGHT);
    r.saveAsLoaded = state_of(w.OB_JPEG);
    r.scale = w.OB_SCALE->currentIndex();
    r.width = text_of(w.OB_WIDTH);
    r.height = text_of(w.OB_HEIGHT);
    r.scaleMode = w.OB_Scale_Mode->active();
    r.commentsPage = w.OB_COMMENTS_PAGE->currentIndex();
    r.commentsSubpage = w.OB_COMMENTS_SUBPAGE->currentIndex();
    // The positions come from the caller and not from the list, because the list may not show the
    // project's selection yet; saveProject decides which to pass.
    r.selection = selection;
    return r;
}

std::vector<OutputNameRefusal> apply_project(MainWindow &w, const ProjectRecord &r,
                                             HeldSelection &held) {
    // The names are judged on the whole record before any gadget is set, and the same result both
    // filters the fields below and goes back to the caller.
    const std::vector<OutputNameRefusal> refused = refused_project_names(r);
    const auto accepted = [&refused](OutputNameField field, const OptionalText &text) {
        // A refused name becomes an absent one, so set_quietly skips it and the field keeps the
        // text it had before the load.
        return is_refused(refused, field) ? OptionalText() : text;
    };
    set_quietly(w.OB_TITLE, r.siteTitle);
    set_notifying(w.OB_SRCDIR, r.sourceDirectory);
    set_notifying(w.OB_DSTDIR, r.destinationDirectory);
    set_quietly(w.OB_FILENAME, accepted(OutputNameField::kHtmlName, r.htmlFileName));
    set_quietly(w.OB_PICTUREDIR, accepted(OutputNameField::kPictureDir, r.pictureDirectory));
    set_quietly(w.OB_PREVIEWDIR, accepted(OutputNameField::kPreviewDir, r.previewDirectory));
    apply_colors(w, r.colors);
    apply_options(w, r);
    // The selection comes last because its positions count rows in the listing of the source
    // directory set above.
    held.apply(*w.OB_FILELIST, r.selection);
    return refused;
}

QString refusal_sentence(const OutputNameRefusal &refusal) {
    return QStringLiteral("The ") + QString::fromStdString(describe_refusal(refusal)) +
           QStringLiteral(".");
}

void saveProject(const MainWindow &w, SettingsFiles &files, const HeldSelection &held) {
    QString path;
    // On 0 no file was chosen, so this returns before the path is used or any gadget is read.
    if (ask_settings_file(files, path, RequesterPurpose::Save) == 0) {
        return;
    }
    const DirectoryList &list = *w.OB_FILELIST;
    // When a project was loaded and its listing is still awaited, the list does not yet show the
    // loaded selection. Taking the held positions then keeps a save straight after a load from
    // replacing them with what the list happens to show.
    const std::vector<int32_t> selection =
        held.isHeldFor(list) ? held.positions() : selected_positions_of(list);
    const std::string file = local_path(path);
    report_unsaved(files, file, write_project_file(file, project_from_window(w, selection)));
}

void loadProject(MainWindow &w, SettingsFiles &files, HeldSelection &held) {
    QString path;
    if (ask_settings_file(files, path, RequesterPurpose::Open) == 0) {
        return;
    }
    const auto record = read_project_file(local_path(path));
    // Nothing in the window has been changed up to here, so a failed read can simply return.
    if (!record) {
        return;
    }
    const std::vector<OutputNameRefusal> refused = apply_project(w, *record, held);
    if (!refused.empty()) {
        // A refusal does not undo the load: the other values are already in the window. The text
        // has the chosen path on its first line and one line for each refused name, so two
        // refusals make three lines.
        QString text = QStringLiteral("Not loaded from %1:").arg(path);
        for (const OutputNameRefusal &refusal : refused) {
            text += QStringLiteral("\n") + refusal_sentence(refusal);
        }
        files.presentMessage(text);
    }
}

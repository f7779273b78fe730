// Project files read into and written from the main window's gadgets.
#include "project_menu.h"

#include <QSignalBlocker>
#include <optional>
#include <string>

#include "color_menu.h"
#include "held_selection.h"
#include "main_window.h"
#include "settings/gadget_values.h"
#include "settings/project_settings.h"
#include "silent.h"
#include "window_files.h"

namespace {

using OptionalText = std::optional<std::string>;
using OptionalNumber = std::optional<int32_t>;

// Moves a project between the window's gadgets and a ProjectRecord, whose fields are optional.
// Saving asks for a file, reads the gadgets into a record and writes it. Loading reads a record,
// works out which output names are refused, sets the gadgets and then lists the refusals in one
// message. Setting comes in two kinds: the quiet setters keep a gadget's signals from firing, the
// notifying ones let them through. In both, a field missing from the record leaves its gadget as
// it was.
std::string textOf(const QLineEdit *field) {
    return field->text().toStdString();
}

int32_t stateOf(const QCheckBox *box) {
    return box->isChecked() ? 1 : 0;
}

void setQuietly(QLineEdit *field, const OptionalText &text) {
    if (text) {
        set_text_silently(field, QString::fromStdString(*text));
    }
}

void setQuietly(QCheckBox *box, const OptionalNumber &number) {
    if (number) {
        // Blocks the box's signals until the end of this scope, so setChecked changes the tick
        // without running the slots connected to it.
        const QSignalBlocker blocker(box);
        box->setChecked(checkBoxState(*number));
    }
}

// No signals are blocked here, so code that reacts to a changed path can run while the project is
// still being applied.
void setNotifying(PathField *field, const OptionalText &text) {
    if (text) {
        field->setText(QString::fromStdString(*text));
    }
}

void setNotifying(QCheckBox *box, const OptionalNumber &number) {
    if (number) {
        box->setChecked(checkBoxState(*number));
    }
}

void setNotifying(QComboBox *choice, const OptionalNumber &index) {
    // The index comes from a file, so it is checked against the entries this choice really has;
    // one that fails the check changes nothing. An index that is already current passes, but Qt
    // then emits no currentIndexChanged.
    if (index && isValidChoice(*index, choice->count())) {
        choice->setCurrentIndex(*index);
    }
}

void setNotifying(RadioGroup *radio, const OptionalNumber &index) {
    if (index && isValidChoice(*index, radio->count())) {
        radio->setActive(*index);
    }
}

// Lines 20 to 33.
void applyOptions(MainWindow &w, const ProjectRecord &r) {
    setQuietly(w.OB_ASPECTP, r.keepPreviewAspect);
    setQuietly(w.OB_ASPECTS, r.keepPictureAspect);
    setQuietly(w.OB_COLUMNS, r.picturesInColumn);
    setNotifying(w.OB_PICTURES, r.preview);
    setNotifying(w.OB_SCALEPRV, r.scalePreview);
    setQuietly(w.OB_PREVIEWWIDTH, r.previewWidth);
    setQuietly(w.OB_PREVIEWHEIGHT, r.previewHeight);
    setNotifying(w.OB_JPEG, r.saveAsLoaded);
    setNotifying(w.OB_SCALE, r.scale);
    setQuietly(w.OB_WIDTH, r.width);
    setQuietly(w.OB_HEIGHT, r.height);
    setNotifying(w.OB_Scale_Mode, r.scaleMode);
    setNotifying(w.OB_COMMENTS_PAGE, r.commentsPage);
    setNotifying(w.OB_COMMENTS_SUBPAGE, r.commentsSubpage);
}

}  // namespace

// The selection is passed in instead of being read from the file list, because saveProject may
// have to store held positions rather than the rows selected now.
ProjectRecord projectFromWindow(const MainWindow &w, const std::vector<int32_t> &selection) {
    ProjectRecord r;
    r.siteTitle = textOf(w.OB_TITLE);
    r.sourceDirectory = w.OB_SRCDIR->text().toStdString();
    r.destinationDirectory = w.OB_DSTDIR->text().toStdString();
    r.htmlFileName = textOf(w.OB_FILENAME);
    r.pictureDirectory = textOf(w.OB_PICTUREDIR);
    r.previewDirectory = textOf(w.OB_PREVIEWDIR);
    r.colors = colorsFromWindow(w);
    r.keepPreviewAspect = stateOf(w.OB_ASPECTP);
    r.keepPictureAspect = stateOf(w.OB_ASPECTS);
    r.picturesInColumn = textOf(w.OB_COLUMNS);
    // With no current entry Qt gives -1, which goes into the record as it is.
    r.preview = w.OB_PICTURES->currentIndex();
    r.scalePreview = w.OB_SCALEPRV->currentIndex();
    r.previewWidth = textOf(w.OB_PREVIEWWIDTH);
    r.previewHeight = textOf(w.OB_PREVIEWHEIGHT);
    r.saveAsLoaded = stateOf(w.OB_JPEG);
    r.scale = w.OB_SCALE->currentIndex();
    r.width = textOf(w.OB_WIDTH);
    r.height = textOf(w.OB_HEIGHT);
    r.scaleMode = w.OB_Scale_Mode->active();
    r.commentsPage = w.OB_COMMENTS_PAGE->currentIndex();
    r.commentsSubpage = w.OB_COMMENTS_SUBPAGE->currentIndex();
    r.selection = selection;
    return r;
}

// Returns the refused names for the caller to report; the rest of the record is applied all the
// same.
std::vector<OutputNameRefusal> applyProject(MainWindow &w, const ProjectRecord &r,
                                            HeldSelection &held) {
    // Refusals are worked out from the whole record before the first gadget changes.
    const std::vector<OutputNameRefusal> refused = refusedProjectNames(r);
    const auto accepted = [&refused](OutputNameField field, const OptionalText &text) {
        // A refused name is turned into a missing one, so setQuietly skips it and the field keeps
        // the name it had before the load.
        return isRefused(refused, field) ? OptionalText() : text;
    };
    setQuietly(w.OB_TITLE, r.siteTitle);
    setNotifying(w.OB_SRCDIR, r.sourceDirectory);
    setNotifying(w.OB_DSTDIR, r.destinationDirectory);
    setQuietly(w.OB_FILENAME, accepted(OutputNameField::kHtmlName, r.htmlFileName));
    setQuietly(w.OB_PICTUREDIR, accepted(OutputNameField::kPictureDir, r.pictureDirectory));
    setQuietly(w.OB_PREVIEWDIR, accepted(OutputNameField::kPreviewDir, r.previewDirectory));
    applyColors(w, r.colors);
    applyOptions(w, r);
    // Applied last, once the source directory has been set and its signals have gone out.
    held.apply(*w.OB_FILELIST, r.selection);
    return refused;
}

// The phrase from describe_refusal lands between "The " and a full stop, so it has to read on from
// an article and bring no stop of its own.
QString refusalSentence(const OutputNameRefusal &refusal) {
    return QStringLiteral("The ") + QString::fromStdString(describe_refusal(refusal)) +
           QStringLiteral(".");
}

void saveProject(const MainWindow &w, SettingsFiles &files, const HeldSelection &held) {
    QString path;
    if (askSettingsFile(files, path, RequesterPurpose::Save) == 0) {
        return;
    }
    const DirectoryList &list = *w.OB_FILELIST;
    // While a selection is held for this list, its positions are what the project means, so they
    // are saved in place of the rows selected in the gadget.
    const std::vector<int32_t> selection =
        held.isHeldFor(list) ? held.positions() : selectedPositionsOf(list);
    writeProjectFile(localPath(path), projectFromWindow(w, selection));
}

void loadProject(MainWindow &w, SettingsFiles &files, HeldSelection &held) {
    QString path;
    if (askSettingsFile(files, path, RequesterPurpose::Open) == 0) {
        return;
    }
    const auto record = readProjectFile(localPath(path));
    if (!record) {
        return;
    }
    const std::vector<OutputNameRefusal> refused = applyProject(w, *record, held);
    if (!refused.empty()) {
        // Builds one message with the path on the first line and each refusal on its own line
        // below; two refused names give three lines.
        QString text = QStringLiteral("Not loaded from %1:").arg(path);
        for (const OutputNameRefusal &refusal : refused) {
            text += QStringLiteral("\n") + refusalSentence(refusal);
        }
        files.presentMessage(text);
    }
}

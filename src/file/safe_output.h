// SPDX-License-Identifier: GPL-3.0-or-later
// Output folders and files of one run, reached from the destination's own
// descriptor without following links, written under temporary names and
// renamed into place only when whole.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "file/failure.h"
#include "file/file_descriptor.h"

// Every temporary name is this prefix and six letters or digits. The
// leading dot keeps it out of listings, and the pattern lets a later run
// tell its own leftovers from the user's files.
inline constexpr std::string_view kTemporaryPrefix = ".tessarine-tmp-";
inline constexpr size_t kTemporarySuffixLength = 6;

// Why a file of the run stands where a link stood, and why nothing was
// written into a folder that is a link: the reasons of their messages.
inline constexpr const char *kReplacedLinkReason =
    "a link stood at this name; it was replaced, not followed";
inline constexpr const char *kLinkNotFollowedReason = "a link, not followed";

// True when `name` has the form of a temporary output name.
bool is_temporary_output_name(std::string_view name);

// The update record a run keeps in its destination, and the journal of the
// files it publishes meanwhile. Hidden names, like the temporary ones, and
// never sources, outputs or files of the user.
inline constexpr std::string_view kManifestName = ".tessarine-manifest";
inline constexpr std::string_view kJournalName = ".tessarine-journal";

// True when `name` is the manifest's or the journal's.
bool is_run_record_name(std::string_view name);

// True when `name` is one path component: not empty, no "/", not "." or "..".
bool is_single_component(std::string_view name);

struct OutputFolder;

// What tells one state of a file this program wrote from any later one: a
// write changes its size or its modification time, and a file put at its
// name another inode. An inode means something only on its own device.
struct FileStamp {
    uint64_t size = 0;
    int64_t modifiedNs = 0;  // st_mtim in nanoseconds
    uint64_t inode = 0;
    uint64_t device = 0;
    bool operator==(const FileStamp &) const = default;
};

// A file time in nanoseconds. A time past what 64 bits of nanoseconds hold
// (before 1678, after 2262, which a file can be given) wraps around
// rather than overflowing; two such times compare equal only 584 years
// apart.
int64_t time_in_nanoseconds(const struct timespec &time);

// The stamp of the file `info` describes.
FileStamp file_stamp(const struct stat &info);

// True when the file `info` describes is still the one of `stamp`: the
// same size and modification time and, where it is on the same device,
// the same inode (a gallery copied to another disk keeps the first two).
bool stamp_holds(const FileStamp &stamp, const struct stat &info);

// Hears of every file put in place in a folder that points to it: told
// before the name is taken (a false answer refuses the file), and after,
// with the file's stamp. Called from any picture thread.
class PublishRecord {
  public:
    virtual ~PublishRecord() = default;
    // `name` in `folder` is about to be published. A failure (of `name`)
    // refuses it and says why.
    virtual std::optional<Failure> before_publish(const OutputFolder &folder,
                                                  const std::string &name) = 0;
    // `name` in `folder` is in place as `stamp` tells it: newly written, or
    // (`kept`) left as it stood because its bytes were the same.
    virtual void published(const OutputFolder &folder, const std::string &name,
                           const FileStamp &stamp, bool kept) = 0;
};

// A folder of the gallery, open for the *at calls; `path` names it in
// messages, `relative` names it inside the destination ("" for the
// destination itself, else its components joined by "/" without "" or "."
// parts). Files published in it are told to `record` when that is set.
struct OutputFolder {
    FileDescriptor descriptor;
    std::string path;
    std::string relative;
    PublishRecord *record = nullptr;
    bool is_open() const { return descriptor.valid(); }
};

// `folder` as reach_folder names it in `relative`: its components without
// empty and "." ones, joined by "/".
std::string relative_folder(const std::string &folder);

// `name` in the folder `relativeFolder` (relative_folder's form), joined.
std::string relative_file(const std::string &relativeFolder, const std::string &name);

enum class DestinationStatus {
    opened,   // open and locked for this run
    missing,  // no folder that can be opened
    locked,   // another run holds it
};

// Opens the destination `path` (empty: the current directory) and takes an
// exclusive lock on it, held while `folder` keeps the descriptor. A link is
// followed here: the destination is the user's own choice. A file system
// that keeps no locks gives an open, unlocked folder. On `missing`,
// `failure` receives the path and what the system said of it.
DestinationStatus open_destination(const std::string &path, OutputFolder &folder, Failure &failure);

enum class ReachStatus {
    reached,  // `folder` holds the folder
    link,     // a component is a link, never followed
    failed,   // a component is missing, no folder, "..", or cannot be made
};

// Opens the folder `relative` inside `base` one component at a time, each
// with O_NOFOLLOW | O_DIRECTORY ("" and "." components stay where they
// are). With `create`, missing components are made (0777 less the umask).
// On `link` or `failed`, `failure` receives the path of the component and
// what the system said of it (EINVAL for a ".."). The folder reached
// shares `base`'s record.
ReachStatus reach_folder(const OutputFolder &base, const std::string &relative, bool create,
                         OutputFolder &folder, Failure &failure);

// Takes the run's exclusive lock on the output folder `folder` too, so
// that no other run uses it as its destination meanwhile, unless it is the
// same folder as one in `held` (already locked by this run; entries that
// are `folder` itself or not open are passed over). False when another
// run holds it.
bool lock_output_folder(const OutputFolder &folder, std::span<const OutputFolder *const> held);

// Removes the regular files in `folder` whose names are temporary output
// names: what a killed run left. Nothing else is touched. Returns how many
// were removed.
int remove_temporary_leftovers(const OutputFolder &folder);

// True when `name` in `folder` is a folder itself (a link is not
// followed): no file can be published under that name.
bool is_folder_at(const OutputFolder &folder, const std::string &name);

// True when `name` in `folder` is a regular file (no link) holding exactly
// `bytes`; it is then told to the folder's record as kept in place, with
// its stamp. Reads it only when its size already matches.
bool keep_same_file(const OutputFolder &folder, const std::string &name, std::string_view bytes);

// True when `name` in `folder` is a regular file (a link is not followed).
bool is_regular_file_at(const OutputFolder &folder, const std::string &name);

// Removes the file or link `name` in `folder` (never what a link leads
// to, never a folder): an output taken back. A missing one is no error.
void remove_output(const OutputFolder &folder, const std::string &name);

enum class PublishStatus {
    published,      // the file is in place under its name
    replaced_link,  // the same, and a link that stood there was replaced
    failed,         // not in place; the temporary file is gone
};

// One output being written in an output folder under a temporary name, or
// as an unnamed file (create_unnamed). It reaches its
// final name only through publish; dropped before, it is removed, so a
// failed write leaves nothing behind. An unnamed file needs no entry of
// its own: the folder is changed once, by the final link, and a kill
// leaves nothing at all.
class TemporaryOutput {
  public:
    TemporaryOutput() = default;
    ~TemporaryOutput() { discard(); }
    TemporaryOutput(const TemporaryOutput &) = delete;
    TemporaryOutput &operator=(const TemporaryOutput &) = delete;

    // Creates the file in `folder`, which must outlive this object, with
    // permissions `mode` less the umask. False when it cannot be created;
    // failure() then says why.
    bool create(const OutputFolder &folder, mode_t mode = 0666);

    // The same, as an unnamed file where the folder's file system makes
    // them (nothing shows in the folder until publish), else under a
    // temporary name as create does: for the many files of a run.
    bool create_unnamed(const OutputFolder &folder, mode_t mode = 0666);

    // The descriptor to write to, or -1 (none, or handed to the stream).
    int descriptor() const { return file_.get(); }

    // A stdio stream over the file, made on the first call and owning the
    // descriptor from then on; nullptr when none can be made (failure()
    // says why when there was a file to make it over).
    std::FILE *stream();

    // Completes the file and puts it in place of `name` in its folder:
    // the old entry is removed, then the file linked or renamed to it. A link at
    // `name` is replaced, never followed. Fails when the last bytes
    // cannot be written, when `name` is not one component or when the
    // rename is refused (a folder of that name); the file is removed then,
    // and failure() says why.
    PublishStatus publish(const std::string &name);

    // Why the last create, stream or publish failed: the folder (create,
    // stream) or the name (publish) and the system's reason, or an empty
    // reason (error 0) where the system said nothing (no file to publish,
    // a name that is not one component or is a temporary one). Kept when
    // the file is discarded.
    const Failure &failure() const { return failure_; }

    // Leaves the file `name` as it stands when it holds exactly `bytes` (a
    // regular file, no link), and drops this one: a page written again
    // with the same bytes keeps its time. True when it was kept so (and is
    // told to the folder's record); false leaves everything as it was.
    bool keep_if_same(const std::string &name, std::string_view bytes);

    // Removes the file unless it was published.
    void discard();

  private:
    struct StreamCloser {
        void operator()(std::FILE *file) const { std::fclose(file); }
    };
    bool close_file();
    bool flush_file();
    int open_descriptor() const;
    int link_unnamed(const std::string &name);
    void remove_old_entry(const std::string &name, const struct stat &old);

    int folder_ = -1;
    const OutputFolder *outputFolder_ = nullptr;
    FileDescriptor file_;
    std::unique_ptr<std::FILE, StreamCloser> stream_;
    std::string name_;  // the temporary name; empty for an unnamed file
    bool unnamed_ = false;
    Failure failure_;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the style's shared files of a run.
#include "gallery/run/shared_files.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "file/path_join.h"
#include "file/report.h"

namespace {

// Writes `text` as the destination's file `name`.
void write_shared_file(const std::string &name, const std::string &text,
                       const GallerySettings &settings, const RunPlan &plan,
                       const OutputFolder &destination, const RunReport &report) {
    const std::string path = AddPart(settings.tDstName, name);
    if (!plan.may_replace(path, -1)) {
        ++report.counts().unwrittenOutputs;
        report.show(worker_message(Text::kCannotWriteDestination, path,
                                   "it would replace a source picture"));
        return;
    }
    // An update leaves a shared file whose bytes are the same as it stands.
    if (settings.update && keep_same_file(destination, name, text)) {
        return;
    }
    TemporaryOutput file;
    std::FILE *stream = file.create(destination) ? file.stream() : nullptr;
    errno = 0;
    const bool whole =
        stream != nullptr && std::fwrite(text.data(), 1, text.size(), stream) == text.size();
    // Why it stopped: the file's own failure, or what the stream said of
    // the bytes that did not go in.
    const std::string cut = stream == nullptr ? file.failure().reason : system_reason(errno);
    PublishStatus status = PublishStatus::failed;
    if (whole) {
        status = file.publish(name);
    }
    if (status == PublishStatus::failed) {
        ++report.counts().unwrittenOutputs;
        report.show(worker_message(Text::kCannotWriteDestination, path,
                                   whole ? file.failure().reason : cut));
    } else if (status == PublishStatus::replaced_link) {
        report.show(worker_message(path, kReplacedLinkReason));
    }
}

}  // namespace

void write_shared_files(const GalleryStyle &style, const GallerySettings &settings,
                        const RunPlan &plan, const OutputFolder &destination,
                        const RunReport &report) {
    for (size_t i = 0; i < plan.shared().size(); ++i) {
        write_shared_file(plan.shared()[i], style.shared_file_bytes(i, settings), settings, plan,
                          destination, report);
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Checks of the index page name and the two output folders.
#include "settings/output_name_rules.h"

#include <vector>

#include "file/safe_output.h"

namespace {

// The parts of `path` between its "/" separators, empty ones included.
std::vector<std::string> path_parts(const std::string &path) {
    // Starts with one empty part, so back() is valid from the first byte: "" gives one empty part,
    // "a/b" gives "a" and "b", "pic/" gives "pic" and "".
    std::vector<std::string> parts(1);
    for (const char c : path) {
        if (c == '/') {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// Why the entry `name` of the destination (`inDestination`) or of a
// folder below it is kept for the run's own files; nullopt when it is free.
std::optional<std::string> reserved_name_fault(const std::string &name, bool inDestination) {
    if (!reserved_output_name(name, inDestination)) {
        return std::nullopt;
    }
    // The constants are compared with the folded name, so any mix of upper and lower case gets the
    // matching reason.
    const std::string folded = fold_case(name);
    if (folded == kManifestName) {
        return "is the name of the update record, kept for it";
    }
    if (folded == kJournalName) {
        return "is the name of the update journal, kept for it";
    }
    return "has the form of the run's temporary files (" + std::string(kTemporaryPrefix) +
           "XXXXXX), kept for them";
}

std::optional<std::string> html_name_fault(const std::string &value) {
    // Tested first, so that reserved_name_fault gets a single entry; it is asked with true because
    // the page stands in the destination itself.
    if (value.find('/') != std::string::npos) {
        return "must be a single file name, without \"/\"";
    }
    if (value == "..") {
        return "must be a file name, not \"..\"";
    }
    return reserved_name_fault(value, true);
}

std::optional<std::string> folder_fault(const std::string &value) {
    // front() needs a value that is not empty; output_name_fault has already let values under 2
    // bytes pass without coming here.
    if (value.front() == '/') {
        return "must be a folder inside the destination, not a path starting with \"/\"";
    }
    // Stays true until a real part has been checked: in "./pic/sub" the "." is skipped, "pic" is
    // checked as an entry of the destination and "sub" as one below it, where the record and
    // journal names are free.
    bool first = true;
    for (const std::string &part : path_parts(value)) {
        // Refused wherever it stands, even in "a/../b", which would end inside the destination;
        // the parts are judged one by one and never resolved.
        if (part == "..") {
            return "must be a folder inside the destination, without a \"..\" part";
        }
        if (part.empty() || part == ".") {
            continue;
        }
        if (auto reason = reserved_name_fault(part, first)) {
            return reason;
        }
        first = false;
    }
    return std::nullopt;
}

// The first part of a folder key: the entry the folder puts into the
// destination itself, or "" for the destination.
std::string top_entry(const std::string &key) {
    // Without a "/" find gives npos and the whole key is returned; "a/b" gives "a".
    return key.substr(0, key.find('/'));
}

std::optional<OutputNameRefusal> combination_fault(const GallerySettings &s) {
    const std::string pictures = folder_key(s.tPictureDir);
    const std::string previews = folder_key(s.tPreviewDir);
    // Keys are compared, not the raw texts: "Pic/" and "./pic" both become "pic" and clash. Two
    // folders that both mean the destination have the key "" and clash as well.
    if (pictures == previews) {
        return OutputNameRefusal{
            OutputNameField::kPreviewDir, s.tPreviewDir,
            "is the same folder as the picture folder \"" + s.tPictureDir + "\""};
    }
    const std::string page = fold_case(s.tHtmlName);
    // The thumbnail folder comes first, so it is the one named when both clash: page "Out" with
    // the folders "out/a" and "out/b" is reported as taken by the thumbnail folder.
    const std::pair<const std::string *, OutputNameField> folders[] = {
        {&previews, OutputNameField::kPreviewDir}, {&pictures, OutputNameField::kPictureDir}};
    for (const auto &[key, field] : folders) {
        // Only the top entry can meet the page, which stands directly in the destination: a folder
        // "index.html/a" clashes with the page "index.html", a folder "a/index.html" does not.
        if (!key->empty() && top_entry(*key) == page) {
            const std::string &folder =
                field == OutputNameField::kPreviewDir ? s.tPreviewDir : s.tPictureDir;
            return OutputNameRefusal{
                OutputNameField::kHtmlName, s.tHtmlName,
                std::string("is taken by the ") + output_name_label(field) + " \"" + folder + "\""};
        }
    }
    return std::nullopt;
}

}  // namespace

bool reserved_output_name(const std::string &name, bool inDestination) {
    const std::string folded = fold_case(name);
    // Both tests get the folded name, so a change of case does not get a name past them.
    return is_temporary_output_name(folded) || (inDestination && is_run_record_name(folded));
}

std::optional<std::string> output_name_fault(OutputNameField field, const std::string &value) {
    if (value.size() < 2) {
        return std::nullopt;
    }
    return field == OutputNameField::kHtmlName ? html_name_fault(value) : folder_fault(value);
}

std::optional<OutputNameRefusal> check_output_names(const GallerySettings &s) {
    // The order decides which refusal is reported when several names are bad, since the loop
    // returns at the first one.
    const std::pair<OutputNameField, const std::string *> names[] = {
        {OutputNameField::kHtmlName, &s.tHtmlName},
        {OutputNameField::kPreviewDir, &s.tPreviewDir},
        {OutputNameField::kPictureDir, &s.tPictureDir}};
    for (const auto &[field, value] : names) {
        // A missing name ends the whole check, so neither the names after it nor the combinations
        // are looked at.
        if (value->size() < 2) {
            return std::nullopt;  // a missing name: the worker says so
        }
        if (auto reason = output_name_fault(field, *value)) {
            return OutputNameRefusal{field, *value, std::move(*reason)};
        }
    }
    // Reached only when each name can stand alone. That matters for the keys: folder_key drops a
    // leading "/", so "/pic" would otherwise be compared as "pic".
    return combination_fault(s);
}

const char *output_name_label(OutputNameField field) {
    switch (field) {
        case OutputNameField::kHtmlName:
            return "index page name";
        case OutputNameField::kPictureDir:
            return "picture folder";
        case OutputNameField::kPreviewDir:
            return "thumbnail folder";
    }
    return "";
}

std::string describe_refusal(const OutputNameRefusal &refusal) {
    return std::string(output_name_label(refusal.field)) + " \"" + refusal.value + "\" " +
           refusal.reason;
}

std::string folder_key(const std::string &folder) {
    // "./PIC//a/" is built up as "pic", then "pic/a". The separator goes in only before a later
    // part, so a key never starts or ends with "/". A ".." part is kept as it is.
    std::string key;
    for (const std::string &part : path_parts(folder)) {
        if (part.empty() || part == ".") {
            continue;
        }
        // Two appends: GCC 12 misreads a literal put before a string
        // ("/" + part) as overlapping copies (-Wrestrict).
        if (!key.empty()) {
            key += '/';
        }
        key += fold_case(part);
    }
    return key;
}

std::string fold_case(std::string name) {
    for (char &c : name) {
        // An explicit range keeps the result independent of the locale and leaves the bytes of
        // multi-byte UTF-8 characters unchanged.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

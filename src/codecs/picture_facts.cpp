// SPDX-License-Identifier: GPL-3.0-or-later
// The picture facts: the EXIF block parsed by libexif, and each fact made
// into a short text from the fields that hold it.
#include "codecs/picture_facts.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <libexif/exif-data.h>

#include "pixels/decode_limits.h"

namespace {

// A fact longer than this is cut (at a character's start): no make or lens
// name needs more, and a hostile field must not flood the page.
constexpr size_t kMaxFactBytes = 96;

struct DataUnref {
    void operator()(ExifData *data) const { exif_data_unref(data); }
};
using ExifDataPointer = std::unique_ptr<ExifData, DataUnref>;

// The parsed block, or null. libexif wants the "Exif\0\0" a JPEG marker
// holds before it; it is told to take the fields as they are, adding none
// that the standard asks for.
ExifDataPointer parse_block(const std::vector<uint8_t> &block) {
    if (block.empty() || block.size() > kMaxExifBytes) {
        return nullptr;
    }
    std::vector<uint8_t> framed = {'E', 'x', 'i', 'f', 0, 0};
    framed.insert(framed.end(), block.begin(), block.end());
    ExifDataPointer data(exif_data_new());
    if (data == nullptr) {
        return nullptr;
    }
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), framed.data(), static_cast<unsigned int>(framed.size()));
    return data;
}

// Whether `byte` starts a character of UTF-8 (or is a byte of its own).
bool starts_character(unsigned char byte) {
    return (byte & 0xC0) != 0x80;
}

// Cuts `text` to kMaxFactBytes at the start of a character, and drops a
// space left at its end.
void cut_text(std::string &text) {
    if (text.size() > kMaxFactBytes) {
        size_t cut = kMaxFactBytes;
        while (cut > 0 && !starts_character(static_cast<unsigned char>(text[cut]))) {
            --cut;
        }
        text.resize(cut);
    }
    while (!text.empty() && text.back() == ' ') {
        text.pop_back();
    }
}

// The text up to its first NUL, control characters as spaces, runs of
// spaces as one, no space at either end, cut to kMaxFactBytes.
std::string clean_text(const unsigned char *bytes, size_t size) {
    std::string text;
    for (size_t i = 0; i < size && bytes[i] != 0; ++i) {
        const unsigned char byte = bytes[i];
        const bool space = byte < 0x20 || byte == 0x7F || byte == ' ';
        if (space) {
            if (!text.empty() && text.back() != ' ') {
                text.push_back(' ');
            }
        } else {
            text.push_back(static_cast<char>(byte));
        }
    }
    cut_text(text);
    return text;
}

ExifEntry *find_entry(ExifData *data, ExifIfd ifd, ExifTag tag) {
    return exif_content_get_entry(data->ifd[ifd], tag);
}

std::string text_of(ExifData *data, ExifIfd ifd, ExifTag tag) {
    const ExifEntry *entry = find_entry(data, ifd, tag);
    if (entry == nullptr || entry->data == nullptr || entry->format != EXIF_FORMAT_ASCII) {
        return std::string();
    }
    return clean_text(entry->data, entry->size);
}

// The first value of a RATIONAL (or positive SRATIONAL) field; 0 when it is
// absent, malformed or has a zero denominator.
double rational_of(ExifData *data, ExifIfd ifd, ExifTag tag) {
    const ExifEntry *entry = find_entry(data, ifd, tag);
    if (entry == nullptr || entry->data == nullptr || entry->components < 1 || entry->size < 8) {
        return 0;
    }
    const ExifByteOrder order = exif_data_get_byte_order(data);
    if (entry->format == EXIF_FORMAT_RATIONAL) {
        const ExifRational value = exif_get_rational(entry->data, order);
        return value.denominator != 0 ? double(value.numerator) / value.denominator : 0;
    }
    if (entry->format == EXIF_FORMAT_SRATIONAL) {
        const ExifSRational value = exif_get_srational(entry->data, order);
        return value.denominator != 0 ? double(value.numerator) / value.denominator : 0;
    }
    return 0;
}

// The first value of a SHORT or LONG field, or 0.
uint32_t integer_of(ExifData *data, ExifIfd ifd, ExifTag tag) {
    const ExifEntry *entry = find_entry(data, ifd, tag);
    if (entry == nullptr || entry->data == nullptr || entry->components < 1) {
        return 0;
    }
    const ExifByteOrder order = exif_data_get_byte_order(data);
    if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2) {
        return exif_get_short(entry->data, order);
    }
    if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4) {
        return exif_get_long(entry->data, order);
    }
    return 0;
}

bool is_digits(const std::string &text, size_t at, size_t count) {
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
    }
    return true;
}

int number_at(const std::string &text, size_t at, size_t count) {
    return std::stoi(text.substr(at, count));
}

// "YYYY:MM:DD HH:MM:SS" as "YYYY-MM-DD HH:MM:SS"; empty when the text is
// not such a date (blank, zeroed or out of range, as unknown dates are
// written).
std::string date_of(const std::string &text) {
    if (text.size() < 19 || !is_digits(text, 0, 4) || !is_digits(text, 5, 2) ||
        !is_digits(text, 8, 2) || !is_digits(text, 11, 2) || !is_digits(text, 14, 2) ||
        !is_digits(text, 17, 2) || (text[4] != ':' && text[4] != '-') || text[7] != text[4] ||
        text[10] != ' ' || text[13] != ':' || text[16] != ':') {
        return std::string();
    }
    const int month = number_at(text, 5, 2), day = number_at(text, 8, 2);
    const int hour = number_at(text, 11, 2), minute = number_at(text, 14, 2);
    const int second = number_at(text, 17, 2);
    if (number_at(text, 0, 4) == 0 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 60) {
        return std::string();
    }
    return text.substr(0, 4) + "-" + text.substr(5, 2) + "-" + text.substr(8, 11);
}

// Whether `text` starts with `prefix`, letters in either case.
bool starts_with(const std::string &text, const std::string &prefix) {
    if (prefix.empty() || text.size() < prefix.size()) {
        return false;
    }
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

// The same for a whole word: the text goes on with a space, or ends.
bool starts_with_word(const std::string &text, const std::string &word) {
    return starts_with(text, word) && (text.size() == word.size() || text[word.size()] == ' ');
}

// "Make Model"; the model alone when it already names the make, or the
// make's first word ("NIKON CORPORATION" and "NIKON D750"). The two
// together are cut as one fact.
std::string camera_of(const std::string &make, const std::string &model) {
    if (model.empty() || make.empty()) {
        return model.empty() ? make : model;
    }
    const std::string first_word = make.substr(0, make.find(' '));
    if (starts_with(model, make) || starts_with_word(model, first_word)) {
        return model;
    }
    std::string camera = make + " " + model;
    cut_text(camera);
    return camera;
}

// A number with at most one decimal, without a ".0".
std::string short_number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    std::string number(text);
    if (number.size() > 2 && number.compare(number.size() - 2, 2, ".0") == 0) {
        number.resize(number.size() - 2);
    }
    return number;
}

bool plausible(double value, double most) {
    return std::isfinite(value) && value > 0 && value <= most;
}

// "1/125 s" for fractions of a second that are one over a whole number,
// "0.3 s" or "2 s" otherwise.
std::string exposure_time(double seconds) {
    if (seconds < 1) {
        const double inverse = 1 / seconds;
        const double whole = std::round(inverse);
        if (std::fabs(inverse - whole) <= std::max(0.05, whole * 0.005)) {
            return "1/" + short_number(whole) + " s";
        }
    }
    return short_number(seconds) + " s";
}

void append_part(std::string &text, const std::string &part) {
    text += text.empty() ? part : ", " + part;
}

std::string exposure_of(ExifData *data) {
    std::string text;
    const double seconds = rational_of(data, EXIF_IFD_EXIF, EXIF_TAG_EXPOSURE_TIME);
    if (plausible(seconds, 100000) && seconds >= 1e-6) {
        append_part(text, exposure_time(seconds));
    }
    const double aperture = rational_of(data, EXIF_IFD_EXIF, EXIF_TAG_FNUMBER);
    if (plausible(aperture, 1000)) {
        append_part(text, "f/" + short_number(aperture));
    }
    const uint32_t iso = integer_of(data, EXIF_IFD_EXIF, EXIF_TAG_ISO_SPEED_RATINGS);
    if (iso > 0 && iso <= 10000000) {
        append_part(text, "ISO " + std::to_string(iso));
    }
    const double focal = rational_of(data, EXIF_IFD_EXIF, EXIF_TAG_FOCAL_LENGTH);
    if (plausible(focal, 100000)) {
        append_part(text, short_number(focal) + " mm");
    }
    return text;
}

}  // namespace

bool PictureFacts::empty() const {
    return dateTaken.empty() && camera.empty() && lens.empty() && exposure.empty();
}

PictureFacts picture_facts(const PictureMetadata &metadata) {
    PictureFacts facts;
    try {
        const ExifDataPointer data = parse_block(metadata.exif);
        if (data == nullptr) {
            return facts;
        }
        facts.dateTaken = date_of(text_of(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL));
        if (facts.dateTaken.empty()) {
            facts.dateTaken = date_of(text_of(data.get(), EXIF_IFD_0, EXIF_TAG_DATE_TIME));
        }
        facts.camera = camera_of(text_of(data.get(), EXIF_IFD_0, EXIF_TAG_MAKE),
                                 text_of(data.get(), EXIF_IFD_0, EXIF_TAG_MODEL));
        facts.lens = text_of(data.get(), EXIF_IFD_EXIF, EXIF_TAG_LENS_MODEL);
        facts.exposure = exposure_of(data.get());
    } catch (...) {
        facts = PictureFacts();
    }
    return facts;
}

std::string date_time_original(const PictureMetadata &metadata) {
    try {
        const ExifDataPointer data = parse_block(metadata.exif);
        if (data == nullptr) {
            return std::string();
        }
        return date_of(text_of(data.get(), EXIF_IFD_EXIF, EXIF_TAG_DATE_TIME_ORIGINAL));
    } catch (...) {
        return std::string();
    }
}

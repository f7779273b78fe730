// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli with its own decoders, resizers and JPEG writer: every
// setting that shapes the made files reaches them. An update after a change
// of filter, quality or style ends in the gallery of a full run; the JPEG
// quality shows in the bytes written; web versions have their own size and
// detail; the menu setting puts the links above and below the content on
// every page of both styles.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../settings/temp_folder.h"
#include "cli_child.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/loader.h"
#include "file/safe_output.h"
#include "gallery/update/update_session.h"
#include "styles/classic/index_page.h"
#include "styles/common/page_names.h"

namespace fs = std::filesystem;

namespace {

// Runs tessarine-cli with `arguments`; its exit status, its standard error
// in `err`.
int run_cli(const std::vector<std::string> &arguments, std::string &err) {
    const fs::path errFile =
        fs::temp_directory_path() / ("tessarine-settings-err-" + std::to_string(getpid()));
    cli_test::Outcome outcome = cli_test::run_to_end(arguments, errFile);
    fs::remove(errFile);
    err = std::move(outcome.err);
    return outcome.status;
}

// Runs tessarine-cli quietly and expects it to succeed.
void run_ok(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "--quiet");
    std::string err;
    const int status = run_cli(arguments, err);
    ASSERT_EQ(status, 0) << err;
}

std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string> &b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A picture with detail at every scale: fine stripes of a 12-pixel period
// over a slow gradient, so that the filter, the quality and the size of a
// decode each change the pixels written.
std::vector<unsigned char> detailed(int width, int height, int seed, double period = 12) {
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const double stripes =
                std::sin((x + seed) * 6.2832 / period) * std::cos(y * 6.2832 / period);
            for (int c = 0; c < 3; ++c) {
                const double base = 60.0 + 120.0 * (x + c * y) / (width + 2.0 * height);
                const double value = base + 60.0 * stripes * (c == 1 ? -1 : 1);
                rgb[(static_cast<size_t>(y) * width + x) * 3 + c] =
                    static_cast<unsigned char>(std::lround(std::clamp(value, 0.0, 255.0)));
            }
        }
    }
    return rgb;
}

void write_picture(const fs::path &path, int width, int height, int seed = 0, double period = 12) {
    const std::vector<unsigned char> rgb = detailed(width, height, seed, period);
    ASSERT_EQ(write_JPEG_file(rgb.data(), path.c_str(), 95, width, height), std::nullopt);
}

struct Decoded {
    int width = -1;
    int height = -1;
    std::vector<uint8_t> rgb;
};

Decoded decode(const fs::path &path) {
    Picture picture;
    Decoded decoded;
    if (LoadDTPicture(path.c_str(), &picture) != 0 || picture.channels != 3) {
        return decoded;
    }
    decoded.width = picture.width;
    decoded.height = picture.height;
    decoded.rgb.assign(picture.data.get(), picture.data.get() + static_cast<size_t>(picture.width) *
                                                                    picture.height * 3);
    return decoded;
}

std::pair<int, int> size_of(const fs::path &path) {
    const Decoded decoded = decode(path);
    return {decoded.width, decoded.height};
}

// The mean absolute difference of two decodes of one size; -1 when their
// sizes differ.
double mean_difference(const Decoded &a, const Decoded &b) {
    if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
        return -1;
    }
    double sum = 0;
    for (size_t i = 0; i < a.rgb.size(); ++i) {
        sum += std::abs(int(a.rgb[i]) - int(b.rgb[i]));
    }
    return sum / double(a.rgb.size());
}

// Every file and folder under `root` with its bytes, without the update
// record and its journal.
std::map<std::string, std::string> gallery_of(const fs::path &root) {
    std::map<std::string, std::string> tree;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const std::string name = entry.path().filename().string();
        if (name == kManifestName || name == kJournalName) {
            continue;
        }
        tree[fs::relative(entry.path(), root).string()] =
            entry.is_directory() ? "<dir>" : read_bytes(entry.path());
    }
    return tree;
}

// The names of the entries that `got` and `expected` do not hold alike,
// each with what is wrong with it.
std::vector<std::string> differences(const std::map<std::string, std::string> &got,
                                     const std::map<std::string, std::string> &expected) {
    std::vector<std::string> out;
    for (const auto &[name, bytes] : got) {
        const auto other = expected.find(name);
        if (other == expected.end()) {
            out.push_back(name + " (extra)");
        } else if (other->second != bytes) {
            out.push_back(name + " (differs)");
        }
    }
    for (const auto &[name, bytes] : expected) {
        if (got.count(name) == 0) {
            out.push_back(name + " (missing)");
        }
    }
    return out;
}

bool contains(const std::string &text, const std::string &part) {
    return text.find(part) != std::string::npos;
}

}  // namespace

// Each change is one the update must see: a gallery kept from the earlier
// settings would differ from a full run (checked first, so that no case
// passes by changing nothing).
TEST(SettingsInOutputs, AnUpdateAfterAChangeOfFilterQualityOrStyleIsAFullRun) {
    const struct {
        const char *change;
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {"filter, classic", {"--filter", "box"}, {"--filter", "lanczos"}},
        {"filter, modern",
         {"--style", "modern", "--modern-thumb", "40", "--modern-picture", "120"},
         {"--style", "modern", "--modern-thumb", "40", "--modern-picture", "120", "--filter",
          "bicubic"}},
        {"filter, re-encoded",
         {"--reencode", "pixels", "--width", "100", "--height", "80", "--filter", "bilinear"},
         {"--reencode", "pixels", "--width", "100", "--height", "80", "--filter", "spline"}},
        {"quality, classic", {"--reencode", "none"}, {"--reencode", "none", "--quality", "40"}},
        {"quality, modern",
         {"--style", "modern", "--modern-thumb", "40", "--modern-picture", "120"},
         {"--style", "modern", "--modern-thumb", "40", "--modern-picture", "120", "--quality",
          "30"}},
        {"style, classic to modern", {}, {"--style", "modern", "--modern-thumb", "40"}},
        {"style, modern to classic", {"--style", "modern", "--modern-thumb", "40"}, {}},
        {"web version box",
         {"--style", "modern", "--modern-picture", "120"},
         {"--style", "modern", "--modern-picture", "90"}},
        {"thumbnail box",
         {"--style", "modern", "--modern-thumb", "40"},
         {"--style", "modern", "--modern-thumb", "32"}},
        {"fast thumbnails",
         {"--thumb-width", "40", "--thumb-height", "30"},
         {"--thumb-width", "40", "--thumb-height", "30", "--fast-thumbnails"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.change);
        TempFolder scratch;
        const fs::path src = scratch.path() / "src";
        fs::create_directory(src);
        write_picture(src / "a.jpg", 320, 240, 0);
        write_picture(src / "b.jpg", 180, 260, 5);
        write_picture(src / "c.jpg", 400, 160, 9);
        const std::string dst = (scratch.path() / "dst").string();
        const std::string fresh = (scratch.path() / "fresh").string();
        const std::string old = (scratch.path() / "old").string();
        run_ok(joined(c.before, {src.string(), old}));
        run_ok(joined(c.after, {src.string(), fresh}));
        ASSERT_FALSE(differences(gallery_of(old), gallery_of(fresh)).empty())
            << "the change changes no file";
        run_ok(joined(c.before, {"--update", src.string(), dst}));
        run_ok(joined(c.after, {"--update", src.string(), dst}));
        EXPECT_EQ(differences(gallery_of(dst), gallery_of(fresh)), std::vector<std::string>{});
    }
}

// What the fingerprint leaves out leaves the made files alone: an update
// with other threads and without the closing line makes nothing again. A
// record of the revision before this program's outputs (the first update
// after an upgrade that changed them) makes every entry again, into the
// gallery of a full run.
TEST(SettingsInOutputs, AnUpdateRemakesAfterAnOutputsRevisionAndNotForTheRunsOwnOptions) {
    TempFolder scratch;
    const fs::path src = scratch.path() / "src";
    fs::create_directory(src);
    write_picture(src / "a.jpg", 320, 240, 0);
    write_picture(src / "b.jpg", 180, 260, 5);
    write_picture(src / "c.jpg", 400, 160, 9);
    const std::vector<std::string> options = {"--reencode", "pixels", "--width",  "100",
                                              "--height",   "80",     "--filter", "lanczos"};
    const std::string dst = (scratch.path() / "dst").string();
    const std::string fresh = (scratch.path() / "fresh").string();
    run_ok(joined(options, {src.string(), fresh}));
    std::string err;
    const auto update = [&](const std::vector<std::string> &more) {
        return run_cli(joined(joined(options, more), {"--update", src.string(), dst}), err);
    };
    ASSERT_EQ(update({"--quiet", "--jobs", "3"}), 0) << err;
    ASSERT_EQ(update({"--jobs", "1"}), 0) << err;
    EXPECT_TRUE(contains(err, ", 0 made again,")) << err;

    const std::string record = (fs::path(dst) / kManifestName).string();
    std::string text = read_bytes(record);
    const std::string current = "fingerprint outputs%20" + std::to_string(kOutputsRevision) + ";";
    const size_t at = text.find(current);
    ASSERT_NE(at, std::string::npos) << text.substr(0, 200);
    text.replace(at, current.size(),
                 "fingerprint outputs%20" + std::to_string(kOutputsRevision - 1) + ";");
    write_bytes(record, text);
    ASSERT_EQ(update({}), 0) << err;
    EXPECT_TRUE(contains(err, ", 3 made again,")) << err;
    EXPECT_EQ(differences(gallery_of(dst), gallery_of(fresh)), std::vector<std::string>{});
}

// The quality reaches the JPEG writer of every output: a higher one writes
// more bytes and comes closer to the same output at quality 100, and
// "auto" is the style's own quality.
TEST(SettingsInOutputs, TheJpegQualityShapesEveryWrittenJpeg) {
    const struct {
        const char *style;
        std::vector<std::string> options;
        std::vector<std::string> outputs;  // in the destination
        int autoQuality;
    } styles[] = {
        {"classic",
         {"--reencode", "pixels", "--width", "200", "--height", "150"},
         {"prev/a.jpg", "pic/a.jpg"},
         100},
        {"modern",
         {"--style", "modern", "--modern-thumb", "60", "--modern-picture", "200"},
         {"prev/a.jpg", "prev/a.2x.jpg", "pic/a.web.jpg"},
         85},
    };
    for (const auto &style : styles) {
        SCOPED_TRACE(style.style);
        TempFolder scratch;
        const fs::path src = scratch.path() / "src";
        fs::create_directory(src);
        write_picture(src / "a.jpg", 400, 300);
        const auto run_with = [&](const std::string &quality) {
            const fs::path dst = scratch.path() / ("q" + quality);
            run_ok(joined(style.options, {"--style", style.style, "--quality", quality,
                                          src.string(), dst.string()}));
            return dst;
        };
        const fs::path best = run_with("100");
        const fs::path automatic = run_with("auto");
        const fs::path same = run_with(std::to_string(style.autoQuality));
        EXPECT_EQ(differences(gallery_of(automatic), gallery_of(same)), std::vector<std::string>{})
            << "auto is " << style.autoQuality;
        const int qualities[] = {20, 50, 90};
        for (const std::string &output : style.outputs) {
            SCOPED_TRACE(output);
            const Decoded reference = decode(best / output);
            ASSERT_GT(reference.width, 0);
            uintmax_t lastBytes = 0;
            double lastDifference = 1e9;
            for (const int quality : qualities) {
                const fs::path file = run_with(std::to_string(quality)) / output;
                const uintmax_t bytes = fs::file_size(file);
                const double difference = mean_difference(decode(file), reference);
                EXPECT_GT(bytes, lastBytes) << "quality " << quality;
                EXPECT_GE(difference, 0) << "quality " << quality << " changes the size";
                EXPECT_LT(difference, lastDifference) << "quality " << quality;
                lastBytes = bytes;
                lastDifference = difference;
            }
            EXPECT_GT(fs::file_size(best / output), lastBytes);
        }
    }
}

// Web versions fit their own box, not the thumbnails'; a picture that
// browsers show and that fits has none, and the page shows the original.
TEST(SettingsInOutputs, WebVersionsHaveTheirOwnSizeOnDiskAndOnThePage) {
    TempFolder scratch;
    const fs::path src = scratch.path() / "src";
    fs::create_directory(src);
    write_picture(src / "wide.jpg", 300, 200);
    write_picture(src / "tall.jpg", 150, 400);
    write_picture(src / "fits.jpg", 100, 60);
    const fs::path dst = scratch.path() / "dst";
    run_ok({"--style", "modern", "--modern-thumb", "40", "--modern-picture", "120", src.string(),
            dst.string()});
    const struct {
        const char *name;
        std::pair<int, int> thumbnail;
        std::pair<int, int> webVersion;  // -1: none
        const char *shown;               // the page's picture, with its size
    } cases[] = {
        {"wide", {40, 27}, {120, 80}, "<img src=\"wide.web.jpg\" width=\"120\" height=\"80\""},
        {"tall", {15, 40}, {45, 120}, "<img src=\"tall.web.jpg\" width=\"45\" height=\"120\""},
        {"fits", {40, 24}, {-1, -1}, "<img src=\"fits.jpg\" width=\"100\" height=\"60\""},
    };
    for (const auto &c : cases) {
        const std::string name = c.name;
        SCOPED_TRACE(name);
        EXPECT_EQ(size_of(dst / "prev" / (name + ".jpg")), c.thumbnail);
        EXPECT_EQ(size_of(dst / "pic" / (name + ".web.jpg")), c.webVersion);
        EXPECT_TRUE(contains(read_bytes(dst / "pic" / (name + ".jpg.html")), c.shown))
            << read_bytes(dst / "pic" / (name + ".jpg.html"));
    }
}

// With fast thumbnails a JPEG is decoded reduced, but never below what its
// largest output needs: the web version is not blown up from a decode
// sized for the thumbnails.
TEST(SettingsInOutputs, FastThumbnailsKeepTheWebVersionsDetail) {
    TempFolder scratch;
    const fs::path src = scratch.path() / "src";
    fs::create_directory(src);
    // Stripes of a 36-pixel period: 6 pixels in the web version, which the
    // half-size decode that the web version allows keeps, and a decode of
    // an eighth (enough for the thumbnails alone) blurs.
    write_picture(src / "photo.jpg", 2400, 1600, 0, 36);
    std::map<bool, Decoded> webVersions;
    for (const bool fast : {false, true}) {
        const fs::path dst = scratch.path() / (fast ? "fast" : "exact");
        std::vector<std::string> arguments = {"--style", "modern",           "--modern-thumb",
                                              "16",      "--modern-picture", "400"};
        if (fast) {
            arguments.push_back("--fast-thumbnails");
        }
        run_ok(joined(arguments, {src.string(), dst.string()}));
        webVersions[fast] = decode(dst / "pic/photo.web.jpg");
        EXPECT_EQ(webVersions[fast].width, 400);
        EXPECT_EQ(webVersions[fast].height, 267);
    }
    // From the half-size decode the web version is about 2.4 levels from
    // the exact one on average; blown up from the eighth, about 5.2.
    const double difference = mean_difference(webVersions[false], webVersions[true]);
    EXPECT_GE(difference, 0);
    EXPECT_LT(difference, 3.5) << "the web version came from a smaller decode than it needs";
}

// For each style and menu setting, the links to the neighbouring pages
// stand above the content, below it, or both, on index pages and picture
// pages alike.
namespace {

// Whether the HTML holds a link whose label, less the white space around
// it, is one of the labels.
bool has_link_labelled(const std::string &html, const std::vector<std::string> &labels) {
    for (size_t end = html.find("</a>"); end != std::string::npos;
         end = html.find("</a>", end + 1)) {
        const size_t open = html.rfind('>', end);
        if (open == std::string::npos) {
            continue;
        }
        std::string label = html.substr(open + 1, end - open - 1);
        const size_t first = label.find_first_not_of(" \t\r\n");
        const size_t last = label.find_last_not_of(" \t\r\n");
        label = first == std::string::npos ? "" : label.substr(first, last - first + 1);
        if (std::find(labels.begin(), labels.end(), label) != labels.end()) {
            return true;
        }
    }
    return false;
}

}  // namespace

TEST(SettingsInOutputs, TheMenuSettingPlacesTheLinksOnEveryPageOfBothStyles) {
    TempFolder scratch;
    const fs::path src = scratch.path() / "src";
    fs::create_directory(src);
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        write_picture(src / name, 64, 48);
    }
    const int pages = 3;  // one picture a page
    // A link whose label is Prev, Previous, Next, or the way back to the
    // index ("Back to main" on classic pages, "Index" on modern ones).
    const std::vector<std::string> previous = {"Prev", "Previous"};
    const std::vector<std::string> next = {"Next"};
    const std::vector<std::string> index = {"Back to main", "Index"};
    const struct {
        const char *menu;
        bool top, bottom;
    } menus[] = {{"top", true, false}, {"bottom", false, true}, {"both", true, true}};
    for (const char *style : {"classic", "modern"}) {
        for (const auto &menu : menus) {
            const fs::path dst = scratch.path() / (std::string(style) + "-" + menu.menu);
            run_ok({"--style", style, "--menu", menu.menu, "--columns", "1", "--rows", "1",
                    src.string(), dst.string()});
            const char *names[] = {"a.jpg", "b.jpg", "c.jpg"};
            for (int page = 0; page < pages; ++page) {
                for (const bool picturePage : {false, true}) {
                    const std::string file = picturePage
                                                 ? std::string("pic/") + names[page] + ".html"
                                                 : page_name(page, "index.html");
                    SCOPED_TRACE(std::string(style) + ", menu " + menu.menu + ", " + file);
                    const std::string html = read_bytes(dst / file);
                    // The content: the thumbnails of an index page (links into
                    // pic/), the picture of a picture page.
                    const std::string start = picturePage ? "<img " : "href=\"pic/";
                    const size_t first = html.find(start);
                    const size_t last = html.rfind(start);
                    ASSERT_NE(first, std::string::npos) << html;
                    const std::string above = html.substr(0, first);
                    const std::string below = html.substr(html.find('>', last));
                    const bool hasPrevious = page > 0;
                    const bool hasNext = page + 1 < pages;
                    for (const auto &[part, shown] :
                         {std::pair{&above, menu.top}, std::pair{&below, menu.bottom}}) {
                        const char *where = part == &above ? "above" : "below";
                        EXPECT_EQ(has_link_labelled(*part, previous), shown && hasPrevious)
                            << "previous " << where << "\n"
                            << html;
                        EXPECT_EQ(has_link_labelled(*part, next), shown && hasNext)
                            << "next " << where << "\n"
                            << html;
                        if (picturePage) {
                            EXPECT_EQ(has_link_labelled(*part, index), shown)
                                << "index " << where << "\n"
                                << html;
                        }
                    }
                }
            }
        }
    }
}

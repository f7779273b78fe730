// SPDX-License-Identifier: GPL-3.0-or-later
// tessarine-cli run as a program: exit statuses, messages and the tree it
// writes for awkward names, checked link by link.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "../settings/temp_folder.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "codecs/loader.h"
#include "styles/common/html_escape.h"

namespace fs = std::filesystem;

namespace {

// Runs the command-line program as a child process in a scratch folder and checks its exit status,
// its two output streams and the tree it leaves. A test fills a source folder with write_picture,
// starts the program through run_cli and run_program, then compares trees with snapshot or
// gallery_files, or follows page links with links_of and url_decode. Several tests first ask
// loader_reads and skip themselves when the build has no JPEG support. Runs within one process
// share the names of their two capture files, so they must follow one another and not overlap.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `arguments` in `cwd`, its output kept in files
// outside any folder the tests inspect.
ProgramRun run_program(const std::string &program, const std::vector<std::string> &arguments,
                       const fs::path &cwd) {
    // The process id keeps test programs running side by side from writing into each other's
    // capture files. Two runs of one process use the same names, which works because run_program
    // waits for its child and removes both files before it returns.
    const fs::path outFile =
        fs::temp_directory_path() / ("tessarine-out-" + std::to_string(getpid()));
    const fs::path errFile =
        fs::temp_directory_path() / ("tessarine-err-" + std::to_string(getpid()));
    const pid_t child = fork();
    if (child == 0) {
        // Changing folder before execv lets the tests pass relative names such as "src" and "out",
        // which also appear in that form in the messages they compare.
        if (chdir(cwd.c_str()) != 0) {
            // _exit leaves without flushing the stdio buffers copied from the parent or running
            // its exit handlers. A plain exit here could print the pending test output a second
            // time.
            _exit(127);
        }
        // O_TRUNC empties a file that an earlier process with the same id may have left, so old
        // text cannot be taken for output of this run.
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        // The pointers lead into the strings of program and arguments, which stay alive in the
        // child until execv replaces it. execv takes non-const pointers but does not write through
        // them, hence the casts.
        std::vector<char *> argv;
        argv.push_back(const_cast<char *>(program.c_str()));
        for (const std::string &argument : arguments) {
            argv.push_back(const_cast<char *>(argument.c_str()));
        }
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // Reached when execv itself fails. The tests expect 0, 1 or 2, so 127 shows up as a failed
        // comparison.
        _exit(127);
    }
    ProgramRun run;
    int status = 0;
    // The files are read after the child has ended, when all it wrote is in them.
    waitpid(child, &status, 0);
    // WEXITSTATUS has a meaning only for a normal exit. A child ended by a signal gives -1, which
    // no exit status can equal, since those run from 0 to 255.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = read_bytes(outFile);
    run.err = read_bytes(errFile);
    fs::remove(outFile);
    fs::remove(errFile);
    return run;
}

// execv does not search PATH, and the child has already changed to cwd, so a relative path in the
// macro would be looked up from there.
ProgramRun run_cli(const std::vector<std::string> &arguments, const fs::path &cwd) {
    return run_program(TESSARINE_CLI_PROGRAM, arguments, cwd);
}

// A small gradient JPEG at `path`.
void write_picture(const fs::path &path, int width, int height) {
    // The cast comes first so that the whole product is computed as size_t and not as int. Each
    // pixel takes three bytes.
    std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
    for (size_t i = 0; i < rgb.size(); ++i) {
        // The bytes climb in steps of 7 and wrap at 251: byte 35 is 245, byte 36 is 252 % 251 = 1.
        // The pixels depend on the size alone, so two pictures of one size have the same pixels.
        rgb[i] = static_cast<unsigned char>((i * 7) % 251);
    }
    // The writer reports success with an empty optional. ASSERT_EQ needs a function returning void
    // and leaves write_picture only: the calling test is marked as failed but goes on.
    ASSERT_EQ(write_JPEG_file(rgb.data(), path.c_str(), 90, width, height), std::nullopt);
}

// Tells whether this build can decode the file, where 0 from the loader means success. The picture
// is released after a failed load as well as after a good one.
bool loader_reads(const fs::path &path) {
    Picture picture;
    const bool ok = LoadDTPicture(path.c_str(), &picture) == 0;
    RemoveDTPicture(&picture);
    return ok;
}

std::string url_decode(const std::string &text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Both digits must be there, so a "%" with fewer than two characters after it is kept as
        // it stands: in "a%4" the test is 1 + 2 < 3, which is false. A pair such as "zz" makes
        // std::stoi throw, which fails the test.
        if (text[i] == '%' && i + 2 < text.size()) {
            // "100%25.jpg" gives "100%.jpg": the pair "25" is hexadecimal 37, the percent sign.
            // Values above 127 become single raw bytes, so UTF-8 names and names that are not
            // UTF-8 both come back byte for byte.
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            // Skips the two digits; the loop itself steps over the "%".
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Every file below `root` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path &root) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        // Paths relative to root let trees in different folders compare equal. Folders are entered
        // with a marker in place of bytes, so an extra or missing empty folder shows up too.
        files[fs::relative(entry.path(), root).string()] =
            entry.is_regular_file() ? read_bytes(entry.path()) : "<dir>";
    }
    return files;
}

// The link targets (href and src) of an HTML page, as written: quoted, or
// up to the next blank or ">".
std::vector<std::string> links_of(const std::string &page) {
    std::vector<std::string> links;
    // The result holds the href targets first and the src targets after them, not the order of the
    // page. The search works on plain text and does not parse tags.
    for (const std::string attribute : {"href=", "src="}) {
        for (size_t at = page.find(attribute); at != std::string::npos;
             at = page.find(attribute, at + 1)) {
            // For href="a.html" at position 0, begin is 5, moves to 6 past the quote, and end is
            // 12, so six characters are taken: a.html.
            size_t begin = at + attribute.size();
            const bool quoted = begin < page.size() && page[begin] == '"';
            begin += quoted ? 1 : 0;
            // If no end is found, end is npos and substr takes the rest of the page.
            const size_t end = quoted ? page.find('"', begin) : page.find_first_of(" >", begin);
            links.push_back(page.substr(begin, end - begin));
        }
    }
    return links;
}

}  // namespace

TEST(CliProgram, HelpVersionAndUsageErrors) {
    TempFolder scratch;
    const ProgramRun help = run_cli({"--help"}, scratch.path());
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("tessarine-cli [options] SOURCE DESTINATION"), std::string::npos);
    const ProgramRun version = run_cli({"--version"}, scratch.path());
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 can match at the very start only, so this checks the first line of the
    // output. The version macro is a string literal joined to its neighbours at compile time.
    EXPECT_EQ(version.out.rfind("tessarine-cli " TESSARINE_VERSION "\n", 0), 0u);
    EXPECT_NE(version.out.find("GPL version 3 or later"), std::string::npos);
    // No operands, one operand too few, and a word --menu does not know. Each is a usage error
    // with status 2, apart from the status 1 of a run that starts and fails.
    for (const std::vector<std::string> &arguments :
         {std::vector<std::string>{}, {"only-source"}, {"--menu", "sideways", "a", "b"}}) {
        const ProgramRun usage = run_cli(arguments, scratch.path());
        EXPECT_EQ(usage.status, 2);
        // One newline means that the reason is a single line, without the help text after it.
        EXPECT_EQ(std::count(usage.err.begin(), usage.err.end(), '\n'), 1) << usage.err;
    }
    // None of these runs may leave anything in the folder it was started in.
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

TEST(CliProgram, FailuresEndWithTheirMessageAndStatusOne) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    // A regular file where a folder is needed: "a-file/out" cannot be created below it.
    std::ofstream(scratch.path() / "a-file") << "x";
    // The first two cases expect the one-character names "A" and "x" to be refused as no name,
    // though neither is empty. The other two have usable names and fail on the file system.
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } cases[] = {
        {{"src", "A"}, "There is no name in destination directory!"},
        {{"src", "out", "--html-name", "x"}, "There is no name in html file name!"},
        {{"src", "a-file/out"}, "Cannot create file!"},
        {{"no-such-source", "out2"}, "Could not lock the directory!"},
    };
    for (const auto &c : cases) {
        const ProgramRun run = run_cli(c.arguments, scratch.path());
        EXPECT_EQ(run.status, 1) << c.message;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A destination refused for its name must not have been created first.
    EXPECT_FALSE(fs::exists(scratch.path() / "A"));
}

TEST(CliProgram, AwkwardNamesGiveWorkingPagesAndNothingElseChanges) {
    TempFolder scratch;
    const fs::path source = scratch.path() / "my source";
    fs::create_directory(source);
    // The names hold characters with a meaning in HTML (quote, "<", "&") or in links ("#", "%",
    // blank), a two-byte UTF-8 letter, and two bytes that are not valid UTF-8. The file system
    // must accept such names.
    const std::vector<std::string> names = {"my pic.jpg",      "quote\"s.jpg",     "a<b.jpg",
                                            "r&d.jpg",         "#1.jpg",           "100%.jpg",
                                            "caf\xc3\xa9.jpg", "\xff\xfe raw.jpg", "plain.jpg"};
    for (const std::string &name : names) {
        write_picture(source / name, 64, 48);
    }
    // The probe uses the plainest name, so a skip speaks of JPEG support and not of trouble with a
    // name.
    if (!loader_reads(source / "plain.jpg")) {
        GTEST_SKIP() << "the picture loader cannot read JPEG files in this build";
    }
    const auto sourceBefore = snapshot(source);
    // The source has a blank in its name and the destination lies two folders deep, neither of
    // them existing yet, so the run has to create both.
    const ProgramRun run = run_cli({"--quiet", "--thumb-text", "filename", "--columns", "2",
                                    "--rows", "2", "--menu", "both", "my source", "new/gallery"},
                                   scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");

    // Only the source and the destination, and in it only the three places.
    std::set<std::string> top;
    // Listing the working folder itself catches files written beside the gallery.
    for (const auto &entry : fs::directory_iterator(scratch.path())) {
        top.insert(entry.path().filename().string());
    }
    EXPECT_EQ(top, (std::set<std::string>{"my source", "new"}));
    EXPECT_EQ(snapshot(source), sourceBefore);
    const fs::path gallery = scratch.path() / "new/gallery";
    for (const auto &entry : fs::directory_iterator(gallery)) {
        const std::string name = entry.path().filename().string();
        // The ending admits the numbered index pages, such as 1index.html, along with index.html
        // itself.
        EXPECT_TRUE(name == "pic" || name == "prev" || name.ends_with("index.html")) << name;
    }
    EXPECT_TRUE(fs::exists(gallery / "1index.html"));  // 9 pictures at 4 a page
    EXPECT_FALSE(fs::exists(gallery / "2index.html"));

    // Each picture is copied unchanged under its output name and shown by it.
    for (const std::string &name : names) {
        std::string output = name;
        // A blank becomes "0" in the output name: "my pic.jpg" is written as "my0pic.jpg". No two
        // names of the list become equal by this.
        std::replace(output.begin(), output.end(), ' ', '0');
        // The snapshot is keyed by the source name, with its blanks. Equal bytes show that the
        // picture was copied and not encoded again.
        EXPECT_EQ(read_bytes(gallery / "pic" / output), sourceBefore.at(name)) << name;
        EXPECT_TRUE(fs::exists(gallery / "prev" / output)) << name;
        // The page adds its ending to the full name, as in "my0pic.jpg.html".
        const std::string page = read_bytes(gallery / "pic" / (output + ".html"));
        EXPECT_NE(page.find("<title>" + html_escape(output) + "</title>"), std::string::npos)
            << name;
    }
    // The expected text is written out here, so this check does not lean on html_escape. The bytes
    // c3 a9 are one UTF-8 letter: 3 * 64 + 41 = 233.
    const std::string page = read_bytes(gallery / "pic/caf\xc3\xa9.jpg.html");
    EXPECT_NE(page.find("caf&#233;.jpg"), std::string::npos);
    // The name is split into two literals because a hex escape takes in all hex digits that
    // follow, and "\xfe0" would be read as one escape. Bytes that are not UTF-8 are expected as
    // one character each, 255 and 254.
    EXPECT_NE(read_bytes(gallery / "pic/\xff\xfe"
                                   "0raw.jpg.html")
                  .find("&#255;&#254;0raw.jpg"),
              std::string::npos);

    // Every link of every page leads to a file of the gallery.
    int checked = 0;
    for (const auto &entry : fs::recursive_directory_iterator(gallery)) {
        if (entry.path().extension() != ".html") {
            continue;
        }
        for (const std::string &link : links_of(read_bytes(entry.path()))) {
            // Links to the web have no file in the gallery and are left out of the count.
            if (link.rfind("http://", 0) == 0) {
                continue;
            }
            // A link counts from the folder of its own page. Percent escapes are undone but HTML
            // entities are not, so a link written with "&amp;" would lead to no file here.
            const fs::path target = entry.path().parent_path() / url_decode(link);
            EXPECT_TRUE(fs::is_regular_file(target)) << link << " in " << entry.path().filename();
            ++checked;
        }
    }
    // Keeps the loop from passing with few or no links found: with nine pictures it must have
    // checked more than 36.
    EXPECT_GT(checked, 9 * 4);
}

TEST(CliProgram, NonPicturesAreSkippedAndMessagesLetTheRunGoOn) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    write_picture(scratch.path() / "src/a.jpg", 32, 32);
    write_picture(scratch.path() / "src/b.jpg", 32, 32);
    std::ofstream(scratch.path() / "src/notes.txt") << "not a picture";
    if (!loader_reads(scratch.path() / "src/a.jpg")) {
        GTEST_SKIP() << "the picture loader cannot read JPEG files in this build";
    }
    // The picture of a.jpg cannot be copied over a directory.
    fs::create_directories(scratch.path() / "out/pic/a.jpg");
    const ProgramRun run = run_cli({"src", "out"}, scratch.path());
    // The run goes on to b.jpg, and ends saying the gallery lacks a file.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Cannot write desantion file! pic/a.jpg: "), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find("1 file could not be written"), std::string::npos) << run.err;
    // a.jpg lacks its picture: it counts as failed, not as written.
    EXPECT_NE(run.err.find("tessarine-cli: 1 picture written, 1 picture failed, 1 file skipped; "
                           "index page out/index.html\n"),
              std::string::npos)
        << run.err;
    // The page of b.jpg shows that the failure with a.jpg did not end the run.
    EXPECT_TRUE(fs::exists(scratch.path() / "out/pic/b.jpg.html"));
    // A file that is no picture gets neither a page nor a preview.
    EXPECT_FALSE(fs::exists(scratch.path() / "out/pic/notes.txt.html"));
    EXPECT_FALSE(fs::exists(scratch.path() / "out/prev/notes.txt"));
}

TEST(CliProgram, ReencodedPicturesAreResizedJpegs) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    write_picture(scratch.path() / "src/big.jpg", 400, 300);
    if (!loader_reads(scratch.path() / "src/big.jpg")) {
        GTEST_SKIP() << "the picture loader cannot read JPEG files in this build";
    }
    // With --thumb-scale percent the two thumbnail numbers are percentages, not pixels.
    const ProgramRun run = run_cli(
        {"--reencode", "width", "--width", "100", "--thumb-scale", "percent", "--thumb-width", "10",
         "--thumb-height", "10", "--filter", "lanczos", "src", "out"},
        scratch.path());
    ASSERT_EQ(run.status, 0) << run.err;
    Picture picture;
    ASSERT_EQ(LoadDTPicture((scratch.path() / "out/pic/big.jpg").c_str(), &picture), 0);
    EXPECT_EQ(picture.width, 100);
    // The height follows the width: 300 * 100 / 400 = 75.
    EXPECT_EQ(picture.height, 75);
    ASSERT_EQ(LoadDTPicture((scratch.path() / "out/prev/big.jpg").c_str(), &picture), 0);
    // The percentage is taken of the source, 10 % of 400 x 300. Taken of the resized picture, it
    // would give a width of 10.
    EXPECT_EQ(picture.width, 40);
    EXPECT_EQ(picture.height, 30);
    RemoveDTPicture(&picture);
}

TEST(CliProgram, PicturesOverTheMegapixelCapAreSkipped) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    // 1250 x 1000 is 1,250,000 pixels and 1000 x 1000 exactly 1,000,000, so the pair tests both
    // sides of the cap, and the cap itself is still allowed.
    write_picture(scratch.path() / "src/large.jpg", 1250, 1000);
    write_picture(scratch.path() / "src/small.jpg", 1000, 1000);
    if (!loader_reads(scratch.path() / "src/large.jpg")) {
        GTEST_SKIP() << "the picture loader cannot read JPEG files in this build";
    }
    // 1.25 megapixels is over a cap of 1, 1 megapixel is not.
    const ProgramRun capped = run_cli({"--max-megapixels", "1", "src", "capped"}, scratch.path());
    EXPECT_EQ(capped.status, 0) << capped.err;
    // The whole text is compared: a picture over the cap is named even without --verbose, and
    // counts as skipped, not failed, so the status stays 0.
    EXPECT_EQ(capped.err,
              "tessarine-cli: src/large.jpg: too large (1250 x 1000 pixels, cap 1 megapixels)\n"
              "tessarine-cli: 1 picture written, 1 file skipped; index page capped/index.html\n");
    EXPECT_FALSE(fs::exists(scratch.path() / "capped/prev/large.jpg"));
    EXPECT_TRUE(fs::exists(scratch.path() / "capped/prev/small.jpg"));
    // Without the option the built-in cap applies, and the same picture passes.
    const ProgramRun plain = run_cli({"src", "plain"}, scratch.path());
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(fs::exists(scratch.path() / "plain/prev/large.jpg"));
}

// The memory budget decides only how many pictures are made at once: a
// budget smaller than any picture makes them one by one, into the same
// gallery.
TEST(CliProgram, AMemoryBudgetLeavesTheGalleryAsItIs) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    for (int i = 0; i < 8; ++i) {
        std::string name = "p";
        name += std::to_string(i);
        name += ".jpg";
        // The sizes run from 300 x 200 to 580 x 270. As no two are alike, a picture written under
        // the wrong name would make the galleries differ.
        write_picture(scratch.path() / "src" / name, 300 + 40 * i, 200 + 10 * i);
    }
    // Both runs ask for four jobs, so that --memory is the one option in which they differ.
    const ProgramRun plain = run_cli({"--jobs", "4", "src", "plain"}, scratch.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    const ProgramRun tight =
        run_cli({"--jobs", "4", "--memory", "1", "src", "tight"}, scratch.path());
    ASSERT_EQ(tight.status, 0) << tight.err;
    EXPECT_EQ(tight.err,
              "tessarine-cli: 8 pictures written, 0 files skipped; index page "
              "tight/index.html\n");
    // The trees can be equal only if no file holds the name of its destination, "plain" or
    // "tight".
    EXPECT_EQ(snapshot(scratch.path() / "tight"), snapshot(scratch.path() / "plain"));
    EXPECT_TRUE(fs::exists(scratch.path() / "tight/prev/p7.jpg"));
}

// What the run says on stderr: the directory it cannot lock, a closing line
// with what it made (none with --quiet), each skipped file with --verbose;
// a missing source leaves no destination behind; --list-albums on a file
// that is no gallery file is a usage error.
TEST(CliProgram, SaysWhatItMadeAndWhy) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    write_picture(scratch.path() / "src/a.jpg", 64, 48);
    std::ofstream(scratch.path() / "src/notes.txt") << "not a picture";
    if (!loader_reads(scratch.path() / "src/a.jpg")) {
        GTEST_SKIP() << "the picture loader cannot read JPEG files in this build";
    }
    const std::string closing =
        "tessarine-cli: 1 picture written, 1 file skipped; index page out/index.html\n";
    // The cases run in this order in one folder. The second and third write over the gallery of
    // the first, and still must report the same counts or, with --quiet, nothing.
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    } cases[] = {
        {{"src", "out"}, 0, "", closing},
        {{"--verbose", "src", "out"},
         0,
         "",
         "tessarine-cli: skipped src/notes.txt: not a picture\n" + closing},
        {{"--quiet", "src", "out"}, 0, "", ""},
        {{"no-such-source", "new/dst"},
         1,
         "",
         "tessarine-cli: Could not lock the directory! no-such-source: No such file or "
         "directory\n"},
        {{"--list-albums", "src/notes.txt"},
         2,
         "",
         "tessarine-cli: --list-albums cannot read 'src/notes.txt' as a gallery file (see "
         "--help)\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ProgramRun run = run_cli(c.arguments, scratch.path());
        EXPECT_EQ(run.status, c.status);
        // Standard output stays empty in all five cases; what the run has to say goes to standard
        // error.
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    // Not even the parent folder of "new/dst" may be left behind.
    EXPECT_FALSE(fs::exists(scratch.path() / "new"));
}

namespace {

// Every file under `root` with its bytes, the update record left out.
std::map<std::string, std::string> gallery_files(const fs::path &root) {
    std::map<std::string, std::string> files;
    for (const auto &entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).string();
        // The name is compared as a path from root, so this leaves out the record at the top of
        // the gallery alone. Folders are left out as well, unlike in snapshot, so an empty folder
        // remaining after a removal makes no difference.
        if (entry.is_regular_file() && name != ".tessarine-manifest") {
            files[name] = read_bytes(entry.path());
        }
    }
    return files;
}

TEST(CliProgram, UpdateMakesOnlyWhatChangedAndSaysWhatItRemoved) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    for (const char *name : {"a.jpg", "b.jpg", "c.jpg"}) {
        write_picture(scratch.path() / "src" / name, 40, 30);
    }
    if (!loader_reads(scratch.path() / "src/a.jpg")) {
        GTEST_SKIP() << "the picture loader cannot read JPEG files in this build";
    }
    // There is no record yet, so all three pictures count as made again.
    const ProgramRun first = run_cli({"--update", "src", "out"}, scratch.path());
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_NE(first.err.find("3 pictures written, 0 files skipped, 3 made again, 0 earlier files "
                             "removed; index page out/index.html"),
              std::string::npos)
        << first.err;
    fs::remove(scratch.path() / "src/b.jpg");
    // The new c.jpg has its sides swapped, so its content differs from the one recorded, while
    // a.jpg stays untouched.
    write_picture(scratch.path() / "src/c.jpg", 30, 40);
    const ProgramRun second = run_cli({"--update", "src", "out"}, scratch.path());
    ASSERT_EQ(second.status, 0) << second.err;
    // Two pictures remain in the gallery but c.jpg alone is made again. The three removed files
    // are those of b.jpg: its picture, its preview and its page.
    EXPECT_NE(second.err.find("2 pictures written, 0 files skipped, 1 made again, 3 earlier "
                              "files removed"),
              std::string::npos)
        << second.err;
    // A full run into a new folder is the yardstick: the updated gallery must hold the same files
    // with the same bytes. Without --update there is no record and no count of pictures made
    // again.
    const ProgramRun plain = run_cli({"src", "fresh"}, scratch.path());
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.err.find("made again"), std::string::npos) << plain.err;
    EXPECT_FALSE(fs::exists(scratch.path() / "fresh/.tessarine-manifest"));
    EXPECT_EQ(gallery_files(scratch.path() / "out"), gallery_files(scratch.path() / "fresh"));

    // Over a gallery it has no record of, an update says how many files in
    // the output folders it did not write.
    write_picture(scratch.path() / "src/d.jpg", 30, 40);
    // This run without --update writes the three files of d.jpg and leaves no record, so the next
    // run cannot tell whose they are.
    ASSERT_EQ(run_cli({"src", "fresh"}, scratch.path()).status, 0);
    fs::remove(scratch.path() / "src/d.jpg");
    const ProgramRun unknown = run_cli({"--update", "src", "fresh"}, scratch.path());
    EXPECT_NE(unknown.err.find("(no update record: 3 files in the output folders not written by "
                               "this run)"),
              std::string::npos)
        << unknown.err;
}

// A file the earlier run wrote and the user changed since stays when its
// picture leaves the gallery; the closing line counts it, --verbose names
// it.
TEST(CliProgram, UpdateKeepsAndNamesAnOutputChangedSinceTheLastRun) {
    TempFolder scratch;
    fs::create_directory(scratch.path() / "src");
    for (const char *name : {"a.jpg", "b.jpg"}) {
        write_picture(scratch.path() / "src" / name, 40, 30);
    }
    if (!loader_reads(scratch.path() / "src/a.jpg")) {
        GTEST_SKIP() << "the picture loader cannot read JPEG files in this build";
    }
    ASSERT_EQ(run_cli({"--update", "src", "out"}, scratch.path()).status, 0);
    // Opening the stream for output empties the file first, so both its length and its bytes
    // differ from what the first run wrote.
    std::ofstream(scratch.path() / "out/pic/b.jpg", std::ios::binary) << "edited";
    // Without its source, the outputs of b.jpg are due for removal, which brings the edited one to
    // the test.
    fs::remove(scratch.path() / "src/b.jpg");
    const ProgramRun update = run_cli({"--update", "--verbose", "src", "out"}, scratch.path());
    ASSERT_EQ(update.status, 0) << update.err;
    EXPECT_NE(update.err.find("tessarine-cli: kept out/pic/b.jpg: changed since the last run\n"),
              std::string::npos)
        << update.err;
    // Of the three files of b.jpg, the preview and the page go and the edited picture stays: 2
    // removed, 1 kept. a.jpg is unchanged, so nothing is made again.
    EXPECT_NE(update.err.find("1 picture written, 0 files skipped, 0 made again, 2 earlier files "
                              "removed, 1 earlier file kept: changed since the last run; index "
                              "page out/index.html"),
              std::string::npos)
        << update.err;
    EXPECT_EQ(read_bytes(scratch.path() / "out/pic/b.jpg"), "edited");
    EXPECT_FALSE(fs::exists(scratch.path() / "out/prev/b.jpg"));
}

}  // namespace

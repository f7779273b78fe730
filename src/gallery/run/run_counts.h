// SPDX-License-Identifier: GPL-3.0-or-later
// What a run made, counted once by the generation for whoever sums it up.
#pragma once

// The counts of one run, the sub-albums' included: the CLI's closing line
// and the window's end message read them, and say nothing the run did not
// count here. Written by the worker alone; read once it has ended.
struct RunCounts {
    // Entries whose every file (thumbnail, picture, the page style's other
    // files, picture page) is in place, written or left as it stood.
    int picturesWritten = 0;
    // Entries that were made but a file of which could not be written (each
    // said in a message). With its page missing an entry is not shown at
    // all; else its cell shows what it has.
    int picturesFailed = 0;
    // Entries skipped with a reason: not a picture, too large, ...
    int filesSkipped = 0;
    // With sub-folders: the folders of the source that became no album
    // though they are no hidden folder, loop or output (a link out of the
    // source, a path too long, too deep, a folder replaced since the
    // walk), each also told to noteSkipped.
    int foldersSkipped = 0;
    // Outputs that could not be written (thumbnails, pictures, pages,
    // shared files, album folders), each said in a message. A run that
    // ends without an error but with a count here left the gallery
    // incomplete.
    int unwrittenOutputs = 0;
    // An update's pictures whose files were made (not left as an earlier
    // run made them); a plain run's written pictures.
    int picturesMade = 0;
    // An update: the earlier run's files removed, and the ones kept because
    // they changed since that run wrote them.
    int filesRemoved = 0;
    int filesKept = 0;
    // An update without a usable record of the earlier run (nothing is
    // removed then): the files in the output folders this run did not
    // write; -1 when not counted.
    int filesNotWritten = -1;
};

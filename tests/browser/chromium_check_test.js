#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// The Chromium checks on two hand-made modern galleries: a sound one
// gives no fault, and a faulty one gives each fault it was made with
// (overflow, a picture that does not fit or has no size, a request to
// another host, a missing image, a script error, keys that do nothing,
// an Escape to the wrong page, a page no link reaches).
//
//   chromium_check_test.js        exits 0, 1 on a missed or false fault,
//                                 77 (skipped) without Chromium
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {GalleryCheck, launch, loadPuppeteer} = require('./chromium_check.js');

// An SVG picture of a given size: Chromium gives it that natural size.
function svg(width, height, colour) {
  return `<svg xmlns="http://www.w3.org/2000/svg" width="${width}" height="${height}">` +
      `<rect width="100%" height="100%" fill="${colour}"/></svg>\n`;
}

const HEAD = '<!doctype html><html lang="en"><head><meta charset="utf-8">' +
    '<meta name="viewport" content="width=device-width, initial-scale=1">';
const FIT = '<style>body{margin:0;text-align:center}' +
    'main img{max-width:100vw;max-height:90vh;width:auto;height:auto;vertical-align:top}' +
    '</style>';
const KEYS = '<script>addEventListener("keydown", e => {' +
    'const rel = {ArrowRight: "next", ArrowLeft: "prev", Escape: "up"}[e.key];' +
    'const a = rel && document.querySelector(`a[rel=${rel}]`); if (a) location.href = a.href;' +
    '});</script>';

function picturePage(picture, width, height, links, extra = '') {
  return `${HEAD}<title>${picture}</title>${FIT}${KEYS}</head><body>${links}<main>` +
      `<img src="${picture}" width="${width}" height="${height}" alt="${picture}"></main>` +
      `${extra}</body></html>\n`;
}

const SOUND = {
  'index.html': `${HEAD}<title>Album</title></head><body><h1>Album</h1>` +
      '<a href="pic/a.svg.html"><img src="prev/a.svg" width="120" height="80" alt="a"></a>' +
      '<a href="pic/b.svg.html"><img src="prev/b.svg" width="80" height="120" alt="b"></a>' +
      '</body></html>\n',
  'prev/a.svg': svg(120, 80, '#c33'),
  'prev/b.svg': svg(80, 120, '#33c'),
  'pic/a.svg': svg(3000, 2000, '#c33'),
  'pic/b.svg': svg(600, 1800, '#33c'),
  'pic/a.svg.html': picturePage('a.svg', 3000, 2000,
      '<a rel="up" href="../index.html">Index</a> <a rel="next" href="b.svg.html">Next</a>'),
  'pic/b.svg.html': picturePage('b.svg', 600, 1800,
      '<a rel="prev" href="a.svg.html">Previous</a> <a rel="up" href="../index.html">Index</a>'),
};

// Each fault, and the words its report must hold.
const FAULTY = {
  'index.html': `${HEAD}<title>Album</title></head><body>` +
      '<div style="width:1500px">wide</div>' +
      '<a href="pic/a.svg.html"><img src="prev/a.svg" alt="a"></a>' +
      '<a href="pic/b.svg.html"><img src="prev/gone.svg" alt="b"></a>' +
      '<img src="http://example.invalid/badge.png" alt="badge">' +
      '</body></html>\n',
  'prev/a.svg': svg(120, 80, '#c33'),
  'pic/a.svg': svg(3000, 2000, '#c33'),
  'pic/b.svg': svg(600, 400, '#33c'),
  // Too large for any window, no width and height, and no key script.
  'pic/a.svg.html': `${HEAD}<title>a</title></head><body><a href="b.svg.html">Next</a>` +
      '<main><img src="a.svg" alt="a"></main></body></html>\n',
  // Keys that go where they must not, an error, a picture off-centre.
  'pic/b.svg.html': `${HEAD}<title>b</title><script>addEventListener("keydown", e => {` +
      'location.href = e.key === "Escape" ? "a.svg.html" : "../index.html";' +
      '}); missingFunction();</script></head><body>' +
      '<a rel="prev" href="a.svg.html">Previous</a>' +
      '<main style="text-align:left"><img src="b.svg" width="600" height="400" alt="b"></main>' +
      '</body></html>\n',
  'orphan.html': `${HEAD}<title>nobody links here</title></head><body></body></html>\n`,
};
const EXPECTED = [
  'index.html phone: overflows', 'index.html laptop: overflows',
  'index.html phone: cannot load prev/gone.svg',
  'index.html laptop: image does not load: prev/gone.svg',
  'index.html phone: requests http://example.invalid/badge.png',
  'pic/a.svg.html laptop: picture 3000 x 2000',
  'pic/a.svg.html phone: picture has no width and height',
  'pic/b.svg.html laptop: picture is not centred',
  'pic/b.svg.html phone: script error: missingFunction is not defined',
  'pic/a.svg.html keys: ArrowRight does not lead to pic/b.svg.html',
  'pic/b.svg.html keys: ArrowRight leaves for index.html',
  'pic/b.svg.html keys: ArrowLeft leads to index.html, not pic/a.svg.html',
  'pic/b.svg.html keys: Escape leads to pic/a.svg.html, which does not show it',
  'links: 3 pages reached from the first of 4',
];

function makeGallery(root, name, files) {
  const folder = path.join(root, name);
  for (const [file, text] of Object.entries(files)) {
    fs.mkdirSync(path.dirname(path.join(folder, file)), {recursive: true});
    fs.writeFileSync(path.join(folder, file), text);
  }
  return {name, style: 'modern', folder, first_page: 'index.html', picture_dir: 'pic',
    complete: true};
}

async function main() {
  const puppeteer = loadPuppeteer();
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tessarine-chromium-test-'));
  const profile = path.join(root, 'profile');
  fs.mkdirSync(profile);
  const browser = await launch(puppeteer, profile);
  let failures = 0;
  const report = (ok, text) => {
    console.log((ok ? 'ok - ' : 'not ok - ') + text);
    failures += ok ? 0 : 1;
  };
  try {
    const sound = await new GalleryCheck(browser, makeGallery(root, 'sound', SOUND), null).run();
    report(sound.length === 0, 'a sound gallery gives no fault' +
           sound.map(f => '\n    ' + f).join(''));
    const faulty = new GalleryCheck(browser, makeGallery(root, 'faulty', FAULTY), null);
    // Keys that do nothing are waited for: not long, on pages this small.
    faulty.keyWaitMs = 1000;
    const faults = await faulty.run();
    for (const expected of EXPECTED) {
      report(faults.some(f => f.startsWith('faulty ' + expected)), 'reported: ' + expected);
    }
    if (failures > 0) console.log('all faults reported:\n  ' + faults.join('\n  '));
  } finally {
    await browser.close();
    fs.rmSync(root, {recursive: true, force: true});
  }
  console.log(`${EXPECTED.length + 1 - failures} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main().catch(error => {
  console.error(error);
  process.exit(1);
});

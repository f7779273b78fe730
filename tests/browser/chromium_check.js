#!/usr/bin/env node
// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the galleries that make_galleries.py made in headless Chromium at
// a phone's 390 x 844 and a laptop's 1280 x 900 (modern ones also at
// 320 x 568) and walks every page from the first one by its links, as a
// visitor would. Every image must load, no request may leave the
// gallery's folder and no script may fail; the modern pages must also fit
// the screen's width, fit their picture into the window and follow the
// arrow keys and Escape.
//
//   chromium_check.js galleries.json [--badge-url URL]
//   chromium_check.js --screenshots DIR galleries.json
//
// Exits 0 when every check holds, 1 with one line per fault, 77 (skipped)
// when Chromium or puppeteer-core is not installed.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const {pathToFileURL} = require('url');

const SKIPPED = 77;
const VIEWPORTS = [
  {name: 'phone', width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true},
  {name: 'laptop', width: 1280, height: 900, deviceScaleFactor: 1},
];
// The modern pages must also fit the narrowest phones still in use.
const SMALL_PHONE = {name: 'small phone', width: 320, height: 568, deviceScaleFactor: 2,
  isMobile: true, hasTouch: true};
// How long one image may take to load, or a key to start a navigation.
const WAIT_MS = 5000;
// After a key that must not navigate: long enough for a script's handler.
const QUIET_MS = 300;
// Formats the classic style copies as they are although browsers show
// none of them: its picture pages show such a picture broken by design.
const NOT_SHOWN_SIGNATURES = [
  Buffer.from('II*\0', 'latin1'), Buffer.from('MM\0*', 'latin1'),  // TIFF
  Buffer.from('ftyp', 'latin1'),  // HEIF family, at offset 4
];

function skip(reason) {
  console.log('SKIPPED: ' + reason);
  process.exit(SKIPPED);
}

function loadPuppeteer() {
  try {
    return require('puppeteer-core');
  } catch (error) {
    skip('puppeteer-core is not installed (scripts/deps.sh runs npm ci in tests/browser)');
  }
}

function chromiumPath() {
  const candidates = [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'];
  const found = candidates.find(p => p && fs.existsSync(p));
  if (!found) skip('Chromium is not installed (scripts/deps.sh installs Debian\'s chromium)');
  return found;
}

async function launch(puppeteer, profile) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile];
  // Chromium's sandbox refuses to start for root; anyone else keeps it.
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: chromiumPath(), ignoreDefaultArgs: true, pipe: true,
    args, defaultViewport: null});
}

// Whether a copied picture is one that no browser shows (by its bytes).
function notShownByBrowsers(fileUrl) {
  let head;
  try {
    const fd = fs.openSync(new URL(fileUrl), 'r');
    head = Buffer.alloc(12);
    fs.readSync(fd, head, 0, 12, 0);
    fs.closeSync(fd);
  } catch (error) {
    return false;
  }
  return NOT_SHOWN_SIGNATURES.some(
      s => head.indexOf(s) === 0 || (s.toString() === 'ftyp' && head.indexOf(s) === 4));
}

// Loads every image of the page (lazy ones too: each is scrolled into
// view) and reports what each came to.
function loadAllImages(waitMs) {
  return (async () => {
    const images = [...document.images];
    for (const image of images) {
      image.scrollIntoView({block: 'center'});
      await new Promise(resolve => requestAnimationFrame(() => resolve()));
    }
    await Promise.all(images.map(image => image.complete ? null : new Promise(resolve => {
      image.addEventListener('load', resolve, {once: true});
      image.addEventListener('error', resolve, {once: true});
      setTimeout(resolve, waitMs);
    })));
    window.scrollTo(0, 0);
    await new Promise(resolve => requestAnimationFrame(() => resolve()));
    return images.map(image => ({src: image.currentSrc || image.src,
      naturalWidth: image.naturalWidth}));
  })();
}

// The page's layout: overflow, its largest picture's box, its links.
function measureLayout() {
  const root = document.documentElement;
  let picture = null;
  for (const image of document.images) {
    const box = image.getBoundingClientRect();
    if (!picture || box.width * box.height > picture.width * picture.height) {
      picture = {src: image.currentSrc || image.src, left: box.left, right: box.right,
        top: box.top, bottom: box.bottom, width: box.width, height: box.height,
        hasSize: image.hasAttribute('width') && image.hasAttribute('height')};
    }
  }
  const linkTo = pattern => {
    for (const a of document.querySelectorAll('a[href]')) {
      if (pattern.test(a.rel || '') || pattern.test(a.textContent.trim())) return a.href;
    }
    return null;
  };
  return {
    scrollWidth: root.scrollWidth, clientWidth: root.clientWidth,
    innerHeight: window.innerHeight, picture,
    next: linkTo(/^(next)$/i), previous: linkTo(/^(prev|previous)$/i),
    links: [...document.querySelectorAll('a[href]')].map(a => a.href),
  };
}

class GalleryCheck {
  constructor(browser, gallery, badgeUrl) {
    this.browser = browser;
    this.gallery = gallery;
    this.badgeUrl = badgeUrl;
    this.folderUrl = pathToFileURL(gallery.folder).href + '/';
    this.pictureUrl = pathToFileURL(path.join(gallery.folder, gallery.picture_dir)).href + '/';
    this.faults = [];
    this.visits = 0;
    // How long a key may take to start a navigation.
    this.keyWaitMs = WAIT_MS;
  }

  fault(where, text) {
    this.faults.push(`${this.gallery.name} ${where}: ${text}`);
  }

  inside(url) {
    return url.startsWith(this.folderUrl);
  }

  // The address within the gallery, readable where it is UTF-8.
  short(url) {
    if (!this.inside(url)) return url;
    const relative = url.slice(this.folderUrl.length);
    try {
      return decodeURI(relative);
    } catch (error) {
      return relative;
    }
  }

  isPicturePage(url) {
    return url.startsWith(this.pictureUrl);
  }

  async newPage(viewport) {
    const page = await this.browser.newPage();
    await page.setViewport(viewport);
    await page.setRequestInterception(true);
    page.on('request', request => {
      const url = request.url();
      if (url.startsWith('data:') || this.inside(url)) {
        request.continue();
        return;
      }
      // The classic footer's badge is the one address those pages fetch
      // from elsewhere by design; it is not fetched here either.
      if (!(this.gallery.style === 'classic' && url === this.badgeUrl)) {
        this.fault(this.short(page.url()) + ' ' + viewport.name, 'requests ' + url);
      }
      request.abort();
    });
    page.on('requestfailed', request => {
      const url = request.url();
      if (request.isNavigationRequest()) return;  // the visit reports it
      // Cut short by leaving the page (a key pressed): not the file's
      // fault, and an image the visit waited for cannot be cut.
      if (request.failure() && request.failure().errorText === 'net::ERR_ABORTED') return;
      if (this.inside(url) && !(this.gallery.style === 'classic' && notShownByBrowsers(url))) {
        this.fault(this.short(page.url()) + ' ' + viewport.name, 'cannot load ' +
                   this.short(url));
      }
    });
    page.on('pageerror', error => {
      this.fault(this.short(page.url()) + ' ' + viewport.name, 'script error: ' + error.message);
    });
    return page;
  }

  // Visits every page reachable from the first page at one size; returns
  // the pages that opened.
  async walk(viewport) {
    const page = await this.newPage(viewport);
    const first = pathToFileURL(path.join(this.gallery.folder, this.gallery.first_page)).href;
    const queue = [first];
    const seen = new Set(queue);
    const opened = new Set();
    while (queue.length > 0) {
      const url = queue.shift();
      const layout = await this.visit(page, url, viewport);
      if (layout) opened.add(url);
      for (const link of layout ? layout.links : []) {
        const bare = link.split('#')[0];
        if (this.inside(bare) && bare.endsWith('.html') && !seen.has(bare)) {
          seen.add(bare);
          queue.push(bare);
        }
      }
    }
    await page.close();
    return opened;
  }

  async visit(page, url, viewport) {
    const where = this.short(url) + ' ' + viewport.name;
    let response = null;
    try {
      response = await page.goto(url, {waitUntil: 'load'});
    } catch (error) {
      // Reported below: a page that is missing or cannot be read.
    }
    if (!response || !response.ok()) {
      this.fault(where, 'does not open');
      return null;
    }
    this.visits++;
    const images = await page.evaluate(loadAllImages, WAIT_MS);
    for (const image of images) {
      if (image.naturalWidth > 0) continue;
      if (this.gallery.style === 'classic' &&
          (image.src === this.badgeUrl || notShownByBrowsers(image.src))) {
        continue;
      }
      this.fault(where, 'image does not load: ' + this.short(image.src));
    }
    const layout = await page.evaluate(measureLayout);
    if (this.gallery.style === 'modern') this.checkModernLayout(where, url, layout);
    return layout;
  }

  checkModernLayout(where, url, layout) {
    if (layout.scrollWidth > layout.clientWidth) {
      this.fault(where, `overflows: ${layout.scrollWidth} px wide in ${layout.clientWidth}`);
    }
    const picture = layout.picture;
    if (!this.isPicturePage(url) || !picture) return;
    const fits = picture.width <= layout.clientWidth + 0.5 &&
                 picture.height <= layout.innerHeight + 0.5 && picture.left >= -0.5 &&
                 picture.right <= layout.clientWidth + 0.5;
    if (!fits) {
      this.fault(where, `picture ${Math.round(picture.width)} x ${Math.round(picture.height)}` +
                 ` at ${Math.round(picture.left)} does not fit ` +
                 `${layout.clientWidth} x ${layout.innerHeight}`);
    }
    const leftGap = picture.left;
    const rightGap = layout.clientWidth - picture.right;
    if (Math.abs(leftGap - rightGap) > 2) {
      this.fault(where, `picture is not centred (${Math.round(leftGap)} px left, ` +
                 `${Math.round(rightGap)} px right)`);
    }
    if (!picture.hasSize) this.fault(where, 'picture has no width and height');
  }

  // The next navigation of the page, or a rejection after keyWaitMs.
  navigation(page) {
    return page.waitForNavigation({timeout: this.keyWaitMs, waitUntil: 'domcontentloaded'});
  }

  // Presses a key on a picture page: it must lead to expected, or stay
  // when expected is null.
  async pressLeadsTo(page, url, key, expected, where) {
    await page.goto(url, {waitUntil: 'load'});
    if (expected === null) {
      await page.keyboard.press(key);
      await new Promise(resolve => setTimeout(resolve, QUIET_MS));
      if (page.url() !== url) this.fault(where, `${key} leaves for ${this.short(page.url())}`);
      return;
    }
    try {
      await Promise.all([this.navigation(page), page.keyboard.press(key)]);
    } catch (error) {
      this.fault(where, `${key} does not lead to ${this.short(expected)}`);
      return;
    }
    if (page.url() !== expected) {
      this.fault(where, `${key} leads to ${this.short(page.url())}, ` +
                 `not ${this.short(expected)}`);
    }
  }

  // ← and → follow the Previous and Next links, Escape leads to the index
  // page that shows this picture.
  async checkKeys(pictures, viewport) {
    const page = await this.newPage(viewport);
    for (const url of pictures) {
      const where = this.short(url) + ' keys';
      await page.goto(url, {waitUntil: 'load'});
      const layout = await page.evaluate(measureLayout);
      await this.pressLeadsTo(page, url, 'ArrowRight', layout.next, where);
      await this.pressLeadsTo(page, url, 'ArrowLeft', layout.previous, where);
      try {
        await page.goto(url, {waitUntil: 'load'});
        await Promise.all([this.navigation(page), page.keyboard.press('Escape')]);
      } catch (error) {
        this.fault(where, 'Escape leads nowhere');
        continue;
      }
      const index = await page.evaluate(measureLayout);
      if (this.isPicturePage(page.url()) || !index.links.includes(url)) {
        this.fault(where, `Escape leads to ${this.short(page.url())}, which does not show it`);
      }
    }
    await page.close();
  }

  async run() {
    let reached = null;
    const sizes = this.gallery.style === 'modern' ? [...VIEWPORTS, SMALL_PHONE] : VIEWPORTS;
    for (const viewport of sizes) reached = await this.walk(viewport);
    const onDisk = countPages(this.gallery.folder);
    if (reached.size !== onDisk) {
      this.fault('links', `${reached.size} pages reached from the first of ${onDisk}`);
    }
    if (this.gallery.style === 'modern' && this.gallery.keys !== false) {
      await this.checkKeys([...reached].filter(url => this.isPicturePage(url)), VIEWPORTS[1]);
    }
    return this.faults;
  }
}

function countPages(folder) {
  let count = 0;
  for (const entry of fs.readdirSync(folder, {withFileTypes: true, recursive: true})) {
    if (entry.isFile() && entry.name.endsWith('.html')) count++;
  }
  return count;
}

// The README's two pictures (docs/): the index as a laptop shows it and a
// picture page as a phone does, each scaled down to stay small.
const DOCS_SHOTS = {
  index: {viewport: 'laptop', width: 800},
  picture: {viewport: 'phone', width: 390},
};

function docsShot(folder, name, viewport, shot) {
  const scale = shot.width / (viewport.width * (viewport.deviceScaleFactor || 1));
  return {path: path.join(folder, name),
    clip: {x: 0, y: 0, width: viewport.width, height: viewport.height, scale}};
}

// Renders the modern index page and a picture page at both sizes, and the
// README's two pictures.
async function screenshots(browser, galleries, folder) {
  const gallery = galleries.find(g => g.screenshots);
  if (!gallery) throw new Error('galleries.json names no gallery to render');
  fs.mkdirSync(folder, {recursive: true});
  const first = pathToFileURL(path.join(gallery.folder, gallery.first_page)).href;
  const check = new GalleryCheck(browser, gallery, null);
  for (const viewport of VIEWPORTS) {
    const page = await check.newPage(viewport);
    await page.goto(first, {waitUntil: 'load'});
    await page.evaluate(loadAllImages, WAIT_MS);
    // A large landscape picture, shown as a web version with a link to
    // its original, where the album has one; else the first picture.
    const links = (await page.evaluate(measureLayout)).links.filter(u => check.isPicturePage(u));
    const picture = links.find(u => u.includes('big')) || links[0];
    await page.screenshot({path: path.join(folder, `modern-index-${viewport.name}.png`)});
    if (viewport.name === DOCS_SHOTS.index.viewport) {
      await page.screenshot(docsShot(folder, 'modern-index.png', viewport, DOCS_SHOTS.index));
    }
    await page.goto(picture, {waitUntil: 'load'});
    await page.evaluate(loadAllImages, WAIT_MS);
    await page.screenshot({path: path.join(folder, `modern-picture-${viewport.name}.png`)});
    if (viewport.name === DOCS_SHOTS.picture.viewport) {
      await page.screenshot(docsShot(folder, 'modern-picture.png', viewport, DOCS_SHOTS.picture));
    }
    await page.close();
    console.log(`wrote ${folder}/modern-{index,picture}-${viewport.name}.png`);
  }
  for (const name of ['modern-index.png', 'modern-picture.png']) {
    console.log(`wrote ${folder}/${name} (docs/${name} of the README)`);
  }
  return check.faults;
}

async function main() {
  const args = process.argv.slice(2);
  const option = name => {
    const at = args.indexOf(name);
    return at < 0 ? null : args.splice(at, 2)[1];
  };
  const shotFolder = option('--screenshots');
  const badgeUrl = option('--badge-url');
  if (args.length !== 1) {
    console.error('usage: chromium_check.js [--badge-url URL] [--screenshots DIR] galleries.json');
    process.exit(2);
  }
  const puppeteer = loadPuppeteer();
  const manifest = JSON.parse(fs.readFileSync(args[0], 'utf8'));
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'tessarine-chromium-'));
  const browser = await launch(puppeteer, profile);
  let faults = [];
  try {
    if (shotFolder) {
      faults = await screenshots(browser, manifest.galleries, shotFolder);
    } else {
      for (const gallery of manifest.galleries.filter(g => g.complete)) {
        const check = new GalleryCheck(browser, gallery, badgeUrl);
        faults.push(...await check.run());
        console.log(`${gallery.name}: ${check.visits} page visits`);
      }
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  for (const fault of faults) console.log('FAULT ' + fault);
  process.exit(faults.length ? 1 : 0);
}

module.exports = {GalleryCheck, launch, loadPuppeteer};

if (require.main === module) {
  main().catch(error => {
    console.error(error);
    process.exit(1);
  });
}

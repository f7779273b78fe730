// SPDX-License-Identifier: GPL-3.0-or-later
// The stylesheet and the script that every modern page links.
#include "styles/modern/modern_stylesheet.h"

#include <cstdio>

namespace {

std::string css_color(const ColorTriple &color) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.red & 0xFF, color.green & 0xFF,
                  color.blue & 0xFF);
    return text;
}

}  // namespace

std::string modern_stylesheet(const GallerySettings &settings) {
    std::string css =
        ":root {\n  --background: " + css_color(settings.col1) +
        ";\n  --link: " + css_color(settings.col2) + ";\n  --visited: " + css_color(settings.col3) +
        ";\n  --text: " + css_color(settings.col4) +
        ";\n  --thumbnail: " + std::to_string(settings.modernThumbnailBox) + "px;\n}\n";
    css += R"(*, *::before, *::after { box-sizing: border-box; }
html { -webkit-text-size-adjust: 100%; text-size-adjust: 100%; }
body {
  margin: 0;
  background: var(--background);
  color: var(--text);
  font-family: system-ui, -apple-system, "Segoe UI", Roboto, "Helvetica Neue", Arial, sans-serif;
  line-height: 1.4;
}
a:link { color: var(--link); }
a:visited { color: var(--visited); }
img { border: 0; }
header, footer { text-align: center; padding: 0 1rem; }
h1 { font-size: 1.75rem; margin: 1rem 0; overflow-wrap: anywhere; }
footer { font-size: 0.8rem; margin: 1.5rem 0 1rem; opacity: 0.8; }
nav {
  display: flex;
  flex-wrap: wrap;
  justify-content: center;
  gap: 0.25rem 1rem;
  padding: 0.5rem 1rem;
}
nav a, nav span { padding: 0.25rem 0.5rem; }
nav [aria-current] { font-weight: bold; }
nav .none { opacity: 0.4; }
.thumbnails {
  display: grid;
  grid-template-columns: repeat(auto-fill, minmax(min(100%, var(--thumbnail)), 1fr));
  gap: 1.5rem 1rem;
  padding: 0 1rem;
  max-width: 100%;
}
.thumbnails figure { margin: 0; min-width: 0; text-align: center; }
.thumbnails .frame {
  display: flex;
  align-items: center;
  justify-content: center;
  width: 100%;
  max-width: var(--thumbnail);
  aspect-ratio: 1 / 1;
  margin: 0 auto;
}
.thumbnails img {
  display: block;
  max-width: 100%;
  max-height: 100%;
  width: auto;
  height: auto;
}
figcaption { overflow-wrap: anywhere; font-size: 0.9rem; margin-top: 0.5rem; }
figcaption span { display: block; }
figcaption .comment { opacity: 0.85; }
body.picture {
  display: flex;
  flex-direction: column;
  min-height: 100vh;
  min-height: 100dvh;
}
body.picture main {
  flex: 1;
  display: flex;
  align-items: center;
  justify-content: center;
  min-height: 0;
  padding: 0 0.5rem;
}
body.picture figure { margin: 0; max-width: 100%; text-align: center; }
body.picture img {
  display: block;
  margin: 0 auto;
  max-width: 100%;
  max-height: calc(100vh - 9rem);
  max-height: calc(100dvh - 9rem);
  width: auto;
  height: auto;
}
body.picture figcaption p { margin: 0.25rem 0; }
.facts, .original { font-size: 0.8rem; }
.facts { opacity: 0.85; }
)";
    return css;
}

std::string modern_script() {
    return R"(// Keyboard keys of the gallery's pages: the arrow keys follow the
// Previous and Next links, Escape the link to the index page.
"use strict";
document.addEventListener("keydown", function (event) {
  if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey ||
      event.defaultPrevented) {
    return;
  }
  var target = event.target;
  if (target && (target.isContentEditable ||
                 /^(INPUT|TEXTAREA|SELECT)$/.test(target.tagName))) {
    return;
  }
  var keys = ["ArrowLeft", "ArrowRight", "Escape"];
  if (keys.indexOf(event.key) < 0) {
    return;
  }
  var link = document.querySelector('a[data-key="' + event.key + '"]');
  if (link) {
    event.preventDefault();
    window.location.href = link.href;
  }
});
)";
}

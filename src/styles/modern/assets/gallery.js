// SPDX-License-Identifier: GPL-3.0-or-later
// Keyboard keys of the gallery's pages: the arrow keys follow the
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

// SPDX-License-Identifier: GPL-3.0-or-later
// Escaping of names and texts for the HTML pages and their links.
#pragma once

#include <string>

// `text` as HTML character data or attribute value: & < > " become entity
// references and every non-ASCII character a numeric reference (&#233;).
// UTF-8 sequences are decoded; a byte that is not part of valid UTF-8
// stands for the Latin-1 character of that value. Never fails.
std::string html_escape(const std::string &text);

// `text` as a URL path for href and src: every byte outside
// A-Z a-z 0-9 - . _ ~ / becomes %XX with upper-case hex digits.
std::string url_encode(const std::string &text);

// `text` as UTF-8 HTML character data or attribute value, for pages that
// declare utf-8: & < > " ' become entity references, valid UTF-8 stays as
// it is, and a byte that is not part of valid UTF-8 becomes the UTF-8 form
// of the Latin-1 character of that value. Control characters (except tab
// and line feed) and noncharacters, which an HTML document must not hold,
// become U+FFFD. Never fails.
std::string html_escape_utf8(const std::string &text);

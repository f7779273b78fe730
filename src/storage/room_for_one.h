// SPDX-License-Identifier: GPL-3.0-or-later
// Growing an owning list so that the next append cannot fail.
#pragma once

#include <vector>

// Makes room for one more element, growing the capacity geometrically (a
// reserve of size + 1 on every append would copy the list each time). Throws
// std::bad_alloc, before anything changed, when memory runs out.
template <typename Element>
void make_room_for_one(std::vector<Element> &list) {
    if (list.size() == list.capacity()) {
        list.reserve(list.capacity() == 0 ? 1 : list.capacity() * 2);
    }
}

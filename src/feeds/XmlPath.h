#pragma once
// The simple paths feed documents are queried with. Names match exactly as written in the
// document, prefixes included ("dc:title" matches only an element written dc:title).
//   "//name"  every element of that name anywhere below a node, in document order
//   "name"    the child elements of a node
//   "a/b"     the "b" children of the "a" children of a node
// Where one element is wanted, the first match is taken.

#include <pugixml.hpp>

#include <array>
#include <cstddef>
#include <vector>

namespace xmlpath {

// Whether two element names are the same. Names are short: comparing them here is cheaper than
// a call to strcmp, which item reading makes several times per child.
inline bool sameName(const char *a, const char *b)
{
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// The node after `current` in document order within the subtree of `root`, or null. Iterative,
// so any nesting depth is safe.
pugi::xml_node nextInDocumentOrder(pugi::xml_node current, pugi::xml_node root);

// "//name": all elements named `name` below `root`, in document order, in one walk. `name` is one
// of the parser's own element names (letters, no prefix).
std::vector<pugi::xml_node> selectAnywhere(pugi::xml_node root, const char *name);

// The first element of "//name" below `root`, or null.
pugi::xml_node firstAnywhere(pugi::xml_node root, const char *name);

// The first element of "outer/inner" relative to `node`, or null.
pugi::xml_node firstGrandchild(pugi::xml_node node, const char *outer, const char *inner);

// The first child element of each name, found in one pass over the children (reading an item
// asks for many names; looking each up separately would walk the children again and again).
template <std::size_t N>
std::array<pugi::xml_node, N> firstChildren(pugi::xml_node node, const std::array<const char *, N> &names)
{
    std::array<pugi::xml_node, N> found{};
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element)
            continue;
        const char *name = child.name();
        for (std::size_t i = 0; i < N; ++i) {
            if (!found[i] && sameName(names[i], name)) {
                found[i] = child;
                break;
            }
        }
    }
    return found;
}

} // namespace xmlpath

#pragma once
// The simple paths feed documents are queried with. Names match exactly as written in the
// document, prefixes included ("dc:title" matches only an element written dc:title).
//   "//name"  every element of that name anywhere below a node, in document order
//   "name"    the child elements of a node
//   "a/b"     the "b" children of the "a" children of a node
// Where one element is wanted, the first match is taken.

#include <pugixml.hpp>

#include <vector>

namespace xmlpath {

// The node after `current` in document order within the subtree of `root`, or null. Iterative,
// so any nesting depth is safe.
pugi::xml_node nextInDocumentOrder(pugi::xml_node current, pugi::xml_node root);

// "//name": all elements named `name` below `root`, in document order, in one walk.
std::vector<pugi::xml_node> selectAnywhere(pugi::xml_node root, const char *name);

// The first element of "//name" below `root`, or null.
pugi::xml_node firstAnywhere(pugi::xml_node root, const char *name);

// The first element of "outer/inner" relative to `node`, or null.
pugi::xml_node firstGrandchild(pugi::xml_node node, const char *outer, const char *inner);

} // namespace xmlpath

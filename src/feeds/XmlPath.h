#pragma once
// The simple paths feed documents are queried with. Names match exactly as written in the
// document, prefixes included ("dc:title" matches only an element written dc:title).
//   "//name"  every element of that name anywhere below a node, in document order
//   "name"    the child elements of a node
//   "a/b"     the "b" children of the "a" children of a node
// Where one element is wanted, the first match is taken.

#include <pugixml.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace xmlpath {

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

// A child element found by firstChildren, or none. Testing it asks nothing of pugixml (each
// question to a pugi::xml_node is a call into the library).
struct FoundElement {
    pugi::xml_node node;
    bool found = false;

    explicit operator bool() const { return found; }
};

// A fixed set of element names (ASCII), indexed by first character so that a child's name is
// compared only with the names that could be it.
template <std::size_t N>
class ElementNames {
    static_assert(N <= 32);

public:
    constexpr explicit ElementNames(const std::array<const char *, N> &names) : m_names(names)
    {
        for (std::size_t i = 0; i < N; ++i)
            m_byFirstCharacter[static_cast<unsigned char>(names[i][0]) & 0x7F] |= 1u << i;
    }

    // Bit i is set for each name i that starts like `name`.
    constexpr std::uint32_t candidates(const char *name) const
    {
        const auto first = static_cast<unsigned char>(name[0]);
        return first < m_byFirstCharacter.size() ? m_byFirstCharacter[first] : 0;
    }
    constexpr const char *operator[](std::size_t i) const { return m_names[i]; }

private:
    std::array<const char *, N> m_names;
    std::array<std::uint32_t, 128> m_byFirstCharacter{};
};

// The first child element of each name, found in one pass over the children (reading an item
// asks for many names; looking each up separately would walk the children again and again).
template <std::size_t N>
std::array<FoundElement, N> firstChildren(pugi::xml_node node, const ElementNames<N> &names)
{
    // Each question to a node is a call into pugixml, so a child is asked for its name once and
    // for its type only when the name is wanted. A null node (past the last child) has an empty
    // name, as text nodes do, and no wanted name is empty: only a nameless node needs the test
    // for the end.
    std::array<FoundElement, N> found{};
    for (pugi::xml_node child = node.first_child();; child = child.next_sibling()) {
        const char *name = child.name();
        if (*name == 0) {
            if (!child)
                break;
            continue;
        }
        for (std::uint32_t candidates = names.candidates(name); candidates; candidates &= candidates - 1) {
            const int i = std::countr_zero(candidates);
            if (std::strcmp(names[i], name) != 0)
                continue;
            if (!found[i] && child.type() == pugi::node_element)
                found[i] = {child, true};
            break;
        }
    }
    return found;
}

} // namespace xmlpath

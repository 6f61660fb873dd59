#include "feeds/XmlPath.h"

#include <cstring>
#include <string>

namespace xmlpath {

namespace {

bool isElementNamed(pugi::xml_node node, const char *name)
{
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

} // namespace

pugi::xml_node nextInDocumentOrder(pugi::xml_node current, pugi::xml_node root)
{
    if (pugi::xml_node child = current.first_child())
        return child;
    while (current && current != root) {
        if (pugi::xml_node sibling = current.next_sibling())
            return sibling;
        current = current.parent();
    }
    return {};
}

namespace {

// Collects the elements of one name; pugixml's own traversal steps through the tree without the
// calls the public node interface costs per step.
class NamedElementCollector : public pugi::xml_tree_walker {
public:
    explicit NamedElementCollector(const char *name) : m_name(name) {}

    bool for_each(pugi::xml_node &node) override
    {
        if (node.type() == pugi::node_element) {
            const char *name = node.name();
            if (sameName(name, m_name))
                found.push_back(node);
        }
        return true;
    }

    std::vector<pugi::xml_node> found;

private:
    const char *m_name;
};

} // namespace

std::vector<pugi::xml_node> selectAnywhere(pugi::xml_node root, const char *name)
{
    NamedElementCollector collector(name);
    root.traverse(collector);
    return std::move(collector.found);
}

pugi::xml_node firstAnywhere(pugi::xml_node root, const char *name)
{
    for (pugi::xml_node node = nextInDocumentOrder(root, root); node; node = nextInDocumentOrder(node, root)) {
        if (isElementNamed(node, name))
            return node;
    }
    return {};
}

pugi::xml_node firstGrandchild(pugi::xml_node node, const char *outer, const char *inner)
{
    for (pugi::xml_node middle = node.child(outer); middle; middle = middle.next_sibling(outer)) {
        if (pugi::xml_node found = middle.child(inner))
            return found;
    }
    return {};
}

} // namespace xmlpath

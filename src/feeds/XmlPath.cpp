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

std::vector<pugi::xml_node> selectAnywhere(pugi::xml_node root, const char *name)
{
    // pugixml's own descendant walk steps through its nodes directly; any walk through the public
    // node interface (a traversal callback included) makes calls into the library at every node
    // and takes about half as long again.
    const pugi::xpath_query query((std::string(".//") + name).c_str());
    const pugi::xpath_node_set nodes = query.evaluate_node_set(root);
    std::vector<pugi::xml_node> found;
    found.reserve(nodes.size());
    for (const pugi::xpath_node &node : nodes)
        found.push_back(node.node());
    return found;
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

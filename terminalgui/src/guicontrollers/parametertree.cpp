/*
 * Builds the tree recursively: a node's constructor makes and sorts the nodes of its parameter's
 * children.
 */
#include "parametertree.h"

#include <algorithm>

namespace {

// Stable, so equal positions keep the provider's order: entries at positions 2, 1, 1 come out as
// second, third, first.
void sortByKey(QList<ParameterNode>& nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(),
                     [](const ParameterNode& a, const ParameterNode& b) { return a.key() < b.key(); });
}

}  // namespace

ParameterNode::ParameterNode(int key, ProviderParameter* parameter)
    : m_key(key)
    , m_parameter(parameter)
{
    if (!parameter)
        return;
    for (ProviderParameter& child : parameter->items())
        m_children.append(ParameterNode(child.pos(), &child));
    sortByKey(m_children);
}

QList<ParameterNode> ParameterTree::nodes() const
{
    QList<ParameterNode> nodes;
    if (!m_provider)
        return nodes;
    for (ProviderParameter& parameter : m_provider->params())
        nodes.append(ParameterNode(parameter.pos(), &parameter));
    sortByKey(nodes);
    return nodes;
}

#pragma once

#include "provider.h"
#include "providerparameter.h"

#include <QList>

// One parameter of a provider in display order, with its children likewise.
class ParameterNode
{
public:
    // The node's children are built from the parameter's children, sorted by their
    // position numbers.
    ParameterNode(int key, ProviderParameter* parameter);

    int key() const { return m_key; }
    void setKey(int key) { m_key = key; }
    // The parameter inside the provider's own storage; a change through it changes the
    // provider.
    ProviderParameter* parameter() const { return m_parameter; }
    void setParameter(ProviderParameter* parameter) { m_parameter = parameter; }
    QList<ParameterNode> children() const { return m_children; }

private:
    int m_key;
    ProviderParameter* m_parameter;
    QList<ParameterNode> m_children;
};

// A provider's parameters sorted by their position numbers, children under their parents.
// The nodes point into the provider, so they are valid while it lives and its parameter
// lists keep their entries.
class ParameterTree
{
public:
    ParameterTree() = default;
    explicit ParameterTree(Provider* provider)
        : m_provider(provider)
    { }
    ~ParameterTree() = default;

    void setProvider(Provider* provider) { m_provider = provider; }
    Provider* provider() const { return m_provider; }
    // The top-level parameters in display order; none without a provider.
    QList<ParameterNode> nodes() const;

private:
    Provider* m_provider = nullptr;
};

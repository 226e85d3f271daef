/*
 * Holds the id, name, sort weight and description of a provider group as a plain value with
 * memberwise copying and comparison.
 */
#pragma once

#include "buildlayout.h"
#include "pelmarknamespace.h"

#include <QString>

PELMARK_BEGIN_NAMESPACE

// A group of providers as the local database keeps it.
class ProvidersGroup
{
public:
    ProvidersGroup() = default;
    // Declaring the copy operations suppresses the implicit move ones, so moving a group copies
    // it. This stays cheap because QString shares its data.
    ProvidersGroup(const ProvidersGroup& other) = default;
    ProvidersGroup& operator=(const ProvidersGroup& other) = default;
    ~ProvidersGroup() = default;

    qint64 id() const { return m_id; }
    void setId(const qint64& id) { m_id = id; }

    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }

    // Sort weight of the group.
    qint64 relevance() const { return m_relevance; }
    void setRelevance(const qint64& relevance) { m_relevance = relevance; }

    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }

    // Compares all four fields, so groups with the same id but another name or weight differ. A
    // new field must be added here too.
    bool operator==(const ProvidersGroup& other) const
    {
        return m_id == other.m_id && m_name == other.m_name && m_relevance == other.m_relevance
            && m_description == other.m_description;
    }
    bool operator!=(const ProvidersGroup& other) const { return !(*this == other); }

private:
    PELMARK_LAYOUT_ACCESS
    qint64 m_id = 0;
    QString m_name;
    qint64 m_relevance = 0;
    QString m_description;
};

PELMARK_END_NAMESPACE

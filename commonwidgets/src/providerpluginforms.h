#pragma once

// The editable screens of the payment plug-ins that a form project carries, grouped by
// plug-in number; each screen is a form file in the plug-in's folder of the project with
// the text shown for it.

#include "pelmarknamespace.h"

#include <QList>
#include <QString>

PELMARK_BEGIN_NAMESPACE

class ProviderPluginForm
{
public:
    ProviderPluginForm() = default;
    ProviderPluginForm(const QString& fileName, const QString& description);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QString description() const { return m_description; }
    void setDescription(const QString& description) { m_description = description; }

private:
    QString m_fileName;
    QString m_description;
};

// The screens of one plug-in, in order of addition.
class ProviderPluginForms
{
public:
    ProviderPluginForms() = default;
    ProviderPluginForms(int id, const QString& title);

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QList<ProviderPluginForm> forms() const { return m_forms; }
    // Appends the screen unless one with the same file name (exact) is there already.
    void addForm(const QString& fileName, const QString& description);

private:
    int m_id = 0;
    QString m_title;
    QList<ProviderPluginForm> m_forms;
};

// At most one group per plug-in number.
class ProviderPluginFormsList
{
public:
    QList<ProviderPluginForms> items() const { return m_items; }
    // Adds the screen to the group of the plug-in number (whose title stays as it is), or
    // to a new group with the number and the title, appended to the list.
    void add(int pluginNumber, const QString& title, const QString& fileName, const QString& description);

private:
    QList<ProviderPluginForms> m_items;
};

PELMARK_END_NAMESPACE

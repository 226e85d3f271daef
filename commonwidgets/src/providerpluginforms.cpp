/*
 * Groups form screens by plug-in number and drops repeats. ProviderPluginFormsList::add() finds or
 * makes the group, and the group's addForm() decides whether the file name is new.
 */
#include "providerpluginforms.h"

PELMARK_BEGIN_NAMESPACE

ProviderPluginForm::ProviderPluginForm(const QString& fileName, const QString& description)
    : m_fileName(fileName)
    , m_description(description)
{ }

ProviderPluginForms::ProviderPluginForms(int id, const QString& title)
    : m_id(id)
    , m_title(title)
{ }

void ProviderPluginForms::addForm(const QString& fileName, const QString& description)
{
    for (const ProviderPluginForm& form : qAsConst(m_forms)) {
        if (form.fileName() == fileName)
            return;
    }
    m_forms.append(ProviderPluginForm(fileName, description));
}

void ProviderPluginFormsList::add(int pluginNumber, const QString& title, const QString& fileName,
                                  const QString& description)
{
    // A non-const reference, so that addForm() changes the stored group rather than a copy.
    for (ProviderPluginForms& group : m_items) {
        if (group.id() == pluginNumber) {
            group.addForm(fileName, description);
            return;
        }
    }
    ProviderPluginForms group(pluginNumber, title);
    // Filled first, because append() stores a copy of the group.
    group.addForm(fileName, description);
    m_items.append(group);
}

PELMARK_END_NAMESPACE

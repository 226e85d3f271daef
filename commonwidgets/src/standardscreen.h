#pragma once

// One standard screen of a form project: its form file inside the project folder, its
// translated title, its view id and the view id of the screen it belongs to (or empty).

#include "pelmarknamespace.h"

#include <QString>

PELMARK_BEGIN_NAMESPACE

class StandardScreen
{
public:
    StandardScreen() = default;
    StandardScreen(const QString& fileName, const QString& title, const QString& viewName,
                   const QString& parentViewName);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& fileName) { m_fileName = fileName; }
    QString title() const { return m_title; }
    void setTitle(const QString& title) { m_title = title; }
    QString viewName() const { return m_viewName; }
    void setViewName(const QString& viewName) { m_viewName = viewName; }
    QString parentViewName() const { return m_parentViewName; }
    void setParentViewName(const QString& parentViewName) { m_parentViewName = parentViewName; }

private:
    QString m_fileName;
    QString m_title;
    QString m_viewName;
    QString m_parentViewName;
};

PELMARK_END_NAMESPACE

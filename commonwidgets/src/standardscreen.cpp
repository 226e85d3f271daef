/*
 * Fills the four strings of a screen together; the header's inline accessors do the rest.
 */
#include "standardscreen.h"

PELMARK_BEGIN_NAMESPACE

StandardScreen::StandardScreen(const QString& fileName, const QString& title, const QString& viewName,
                               const QString& parentViewName)
    : m_fileName(fileName)
    , m_title(title)
    , m_viewName(viewName)
    , m_parentViewName(parentViewName)
{ }

PELMARK_END_NAMESPACE

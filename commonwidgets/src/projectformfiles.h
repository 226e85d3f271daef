#pragma once

// The few places where the form project reads or changes a form file's content itself,
// by the keys of the form format, rather than through live widgets: the provider table
// cells of a screen, the view a form shows and the parameter that a copied parameter
// screen edits.

#include "pelmarknamespace.h"

#include <QList>
#include <QString>

PELMARK_BEGIN_NAMESPACE

namespace ProjectFormFiles {

// For every "ProvidersTableWidget" whose object name begins with "providerWidget", in
// the order of the number that ends its name (the first table of a number counts), adds
// rows times columns to the result and appends its kind to kinds once per cell. A table
// with more than maxCells cells is logged and not counted. 0 for a missing or unreadable
// file.
int providerTableCells(const QString& formPath, QList<int>& kinds, int maxCells);

// The view id of the form at the path; empty when the file is missing, unreadable or no
// form of a view.
QString viewIdOf(const QString& formPath);

// Gives every "ParameterLineEdit" of the form the parameter name and every text label
// named "lblProviderParametersParameter" the label as its text in the locale, then writes
// the form back atomically. False, with the reason in *error, when the form could not be
// read or written.
bool setProviderParameter(const QString& formPath, const QString& parameterName, const QString& label,
                          const QString& locale, QString* error);

}  // namespace ProjectFormFiles

PELMARK_END_NAMESPACE

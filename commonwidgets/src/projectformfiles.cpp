/*
 * Reads and edits form files as maps, without creating their widgets. The two queries, for
 * provider table cells and for the view id, answer an empty path or an unreadable file with 0 or
 * an empty text. The parameter edit reports such a failure through its error text and otherwise
 * writes the whole form back. Each function reads the file anew and keeps nothing between calls.
 */
#include "projectformfiles.h"

#include "basewidgetscontroller.h"
#include "exactjson.h"
#include "filesafety.h"
#include "formfilekeys.h"
#include "formvalues.h"
#include "namenumbers.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QJsonDocument>
#include <QMap>
#include <QVariantList>
#include <QVariantMap>

PELMARK_BEGIN_NAMESPACE

namespace ProjectFormFiles {

namespace Keys = FormFileKeys;

namespace {

// The defaults of a provider table whose record leaves a key out.
constexpr int kDefaultTableRows = 3;
constexpr int kDefaultTableColumns = 4;

constexpr QLatin1String kProviderTablePrefix("providerWidget");

}  // namespace

// Appends one kind per cell to the list, keeping what is already there, and returns how many it
// added. A 2 by 3 table of kind 1 followed by a table of kind 2 without row and column counts adds
// six 1s and twelve 2s and returns 18, if maxCells allows it.
int providerTableCells(const QString& formPath, QList<int>& kinds, int maxCells)
{
    QVariantMap form;
    if (formPath.isEmpty() || !BaseWidgetsController::readFormFile(formPath, &form))
        return 0;
    // Number to the table's "wgt" object, the first of each number.
    QMap<int, QVariantMap> tables;
    const QVariantList records = FormValues::toList(form.value(Keys::kWidgets));
    for (const QVariant& record : records) {
        const QVariantMap wgt = FormValues::toMap(FormValues::toMap(record).value(Keys::kWgt));
        const QString name = FormValues::toString(wgt.value(Keys::kObjectName));
        if (FormValues::toString(wgt.value(Keys::kClassName)) != QLatin1String("ProvidersTableWidget")
            || !name.startsWith(kProviderTablePrefix))
            continue;
        const int number = trailingNumber(name);
        // The map sorts by number, so the tables are counted in that order wherever they stand in
        // the file.
        if (!tables.contains(number))
            tables.insert(number, wgt);
    }

    int count = 0;
    for (const QVariantMap& wgt : qAsConst(tables)) {
        const int rows = wgt.contains(Keys::kRowCount) ? FormValues::toInt(wgt.value(Keys::kRowCount))
                                                       : kDefaultTableRows;
        const int columns = wgt.contains(Keys::kColCount) ? FormValues::toInt(wgt.value(Keys::kColCount))
                                                          : kDefaultTableColumns;
        const int kind = FormValues::toInt(wgt.value(Keys::kKind));
        // Each factor is checked by itself, since -2 times -3 would pass as 6 cells.
        if (rows <= 0 || columns <= 0)
            continue;
        // The 64-bit product holds sizes such as 100000 by 100000, which overflow an int; the
        // limit below then makes the cast back to int fit.
        const qint64 cells = qint64(rows) * columns;
        // A table that does not fit is left out whole, and later ones are still tried: with a
        // limit of 20, tables of 12, 12 and 6 cells give 18.
        if (count + cells > maxCells) {
            qWarning() << "The provider table" << wgt.value(Keys::kObjectName).toString() << "of" << formPath
                       << "is not counted: the screen's tables would have more than" << maxCells << "cells";
            continue;
        }
        count += int(cells);
        for (qint64 i = 0; i < cells; ++i)
            kinds.append(kind);
    }
    return count;
}

QString viewIdOf(const QString& formPath)
{
    QVariantMap form;
    if (formPath.isEmpty() || !BaseWidgetsController::readFormFile(formPath, &form))
        return QString();
    return FormValues::toString(form.value(Keys::kViewId));
}

// Succeeds when the form is written, even if no widget in it matched. Every parameter field gets
// the name, and every label with the expected object name gets the text.
bool setProviderParameter(const QString& formPath, const QString& parameterName, const QString& label,
                          const QString& locale, QString* error)
{
    QVariantMap form;
    if (!BaseWidgetsController::readFormFile(formPath, &form)) {
        if (error) {
            *error = QCoreApplication::translate("FormProject", "The form %1 could not be read.")
                         .arg(QDir::toNativeSeparators(formPath));
        }
        return false;
    }
    QVariantList records = FormValues::toList(form.value(Keys::kWidgets));
    for (QVariant& record : records) {
        QVariantMap fields = FormValues::toMap(record);
        QVariantMap wgt = FormValues::toMap(fields.value(Keys::kWgt));
        const QString className = FormValues::toString(wgt.value(Keys::kClassName));
        if (className == QLatin1String("ParameterLineEdit")) {
            wgt.insert(Keys::kProviderParameter, parameterName);
        } else if ((className == QLatin1String("TextLabel") || className == QLatin1String("IniLabel"))
                   && FormValues::toString(wgt.value(Keys::kObjectName))
                       == QLatin1String("lblProviderParametersParameter")) {
            // Only the text of the given locale is replaced; the other locales keep theirs.
            QVariantMap texts = FormValues::toMap(wgt.value(Keys::kLocaleText));
            texts.insert(locale, label);
            wgt.insert(Keys::kLocaleText, texts);
        } else {
            continue;
        }
        // The maps taken out above are copies, so the change has to go back step by step, from
        // widget to record to list to form, or it would be lost.
        fields.insert(Keys::kWgt, wgt);
        record = fields;
    }
    form.insert(Keys::kWidgets, records);
    return FileSafety::writeFileAtomic(formPath, ExactJson::toJson(form, QJsonDocument::Indented), error);
}

}  // namespace ProjectFormFiles

PELMARK_END_NAMESPACE

/*
 * Searches the shared record list from its end, where the newest records are, and compares editors
 * by address only.
 */
#include "edithistory.h"

void EditHistory::record(QObject* editor, const QVariant& value)
{
    editRecords << EditRecord(editor, value, QDateTime::currentDateTime());
}

EditRecord* EditHistory::lastEditRecord(QObject* editor)
{
    for (int i = editRecords.size() - 1; i >= 0; --i) {
        if (editRecords.at(i).editor() == editor) {
            editRecords[i].setIndex(i);
            return &editRecords[i];
        }
    }
    return nullptr;
}

QVariant EditHistory::takeLastOf(QObject* editor)
{
    const EditRecord* record = lastEditRecord(editor);
    if (!record)
        return QVariant();
    // Both are copied before the removal, which leaves the record pointer dangling.
    const int index = record->index();
    const QVariant value = record->value();
    editRecords.removeAt(index);
    return value;
}

void EditHistory::dropEditRecordsOf(QObject* editor)
{
    // Going down, a removal shifts only records already checked: taking out index 2 of 5 moves 3
    // and 4.
    for (int i = editRecords.size() - 1; i >= 0; --i) {
        if (editRecords.at(i).editor() == editor)
            editRecords.removeAt(i);
    }
    savedForms.remove(editor);
}

bool EditHistory::differsFromSaved(QObject* editor, const QVariantMap& form) const
{
    const auto saved = savedForms.constFind(editor);
    return saved != savedForms.constEnd() && saved.value() != form;
}

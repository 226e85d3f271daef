#pragma once

// The undo steps of the open screen editors: each editor sends a snapshot of its whole
// form before a change; undo restores the editor's newest snapshot and drops it. The
// records of all editors are kept in one list in the order they arrived. Beside them, the
// form each editor last loaded or saved: some changes (an added component, a new grid size)
// leave no undo step, and a form that differs from its saved one still holds unsaved work.

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>
#include <QVariantMap>

// One snapshot of a whole form that an editor sent before a change: the undo step.
class EditRecord
{
public:
    EditRecord() = default;
    EditRecord(QObject* editor, const QVariant& value, const QDateTime& time)
        : m_editor(editor)
        , m_value(value)
        , m_time(time)
    { }

    QObject* editor() const { return m_editor; }
    void setEditor(QObject* editor) { m_editor = editor; }
    QVariant value() const { return m_value; }
    void setValue(const QVariant& value) { m_value = value; }
    QDateTime time() const { return m_time; }
    void setTime(const QDateTime& time) { m_time = time; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

private:
    QObject* m_editor = nullptr;
    QVariant m_value;
    QDateTime m_time;
    int m_index = -1;
};

class EditHistory
{
public:
    // Appends the snapshot the editor sent, stamped now.
    void record(QObject* editor, const QVariant& value);
    // The editor's newest record with its index in the list set; null when it has none.
    // The pointer holds until the list changes.
    EditRecord* lastEditRecord(QObject* editor);
    // Removes the editor's newest record and gives its snapshot; an invalid QVariant when
    // the editor has none.
    QVariant takeLastOf(QObject* editor);
    // Forgets the editor (closed or deleted): every record of it and its saved form.
    void dropEditRecordsOf(QObject* editor);
    // Removes every undo record; the saved forms stay.
    void clear() { editRecords.clear(); }
    bool isEmpty() const { return editRecords.isEmpty(); }
    QList<EditRecord> records() const { return editRecords; }

    // The form as the editor loaded it from its file or last saved it there.
    void setSavedForm(QObject* editor, const QVariantMap& form) { savedForms.insert(editor, form); }
    // Whether the editor's form differs from its saved one; false for an editor without one.
    bool differsFromSaved(QObject* editor, const QVariantMap& form) const;
    void forgetSavedForms() { savedForms.clear(); }

private:
    QList<EditRecord> editRecords;
    QHash<QObject*, QVariantMap> savedForms;
};

#pragma once

// The undo steps of the open screen editors: each editor sends a snapshot of its whole
// form before a change; undo restores the editor's newest snapshot and drops it. The
// records of all editors are kept in one list in the order they arrived.

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QVariant>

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
    // Removes every record of the editor (closed or deleted).
    void dropEditRecordsOf(QObject* editor);
    void clear() { editRecords.clear(); }
    bool isEmpty() const { return editRecords.isEmpty(); }
    QList<EditRecord> records() const { return editRecords; }

private:
    QList<EditRecord> editRecords;
};

#pragma once

#include "boxfiledescriptor.h"

#include <QMap>
#include <QObject>
#include <QString>

// The name map of the local store: the file "refs" in the store folder holds, for every
// id of a local project or skin copy, the copy's file descriptor, whose title is the name
// under which the copy is shown. An instance reads the file once, at construction, and
// writes it whole after every change. A file that cannot be read or parsed is reported
// and never overwritten.
class FileDescriptorNameRefs : public QObject
{
    Q_OBJECT
public:
    explicit FileDescriptorNameRefs(QObject* parent = nullptr);
    ~FileDescriptorNameRefs() override;

    // Ids -99..-1 are example copies, shown as "Example <id>".
    static constexpr qint64 kLowestExampleId = -99;
    static constexpr qint64 kHighestExampleId = -1;
    static bool isExampleId(qint64 id) { return id >= kLowestExampleId && id <= kHighestExampleId; }

    // "Example <id>" for example ids, else the stored title, else an empty text.
    QString displayName(qint64 id) const;

    // Each change is saved at once; false when the file could not be written (the change
    // then stays only in this instance). setTitle and removeDescriptor do nothing, and
    // return true, for an id the map does not hold.
    bool addDescriptor(const BoxFileDescriptor& descriptor);
    bool setTitle(qint64 id, const QString& title);
    bool removeDescriptor(qint64 id);

    // Writes the whole map, atomically; false (with errorString) when the file could not
    // be written or, having failed to parse, must be kept.
    bool save();

    bool contains(qint64 id) const { return m_refs.contains(id); }
    QString filePath() const { return m_filePath; }
    // Why the file could not be read or written; empty after success.
    QString errorString() const { return m_error; }

private:
    void load();

    QMap<qint64, BoxFileDescriptor> m_refs;
    QString m_filePath;
    QString m_error;
};

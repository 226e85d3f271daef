#pragma once

#include "ifiledescriptorscontroller.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

class DbConnector;

// Keeps one row of fileDescriptors per server file descriptor.
class FileDescriptorsController : public QObject, public IFileDescriptorsController
{
    Q_OBJECT
public:
    // A store on its own read-only connector.
    explicit FileDescriptorsController(QObject* parent = nullptr);
    // A store on the given connector, which it does not own.
    FileDescriptorsController(DbConnector* connector, QObject* parent);

    bool getDescriptorById(qint64 id, BoxFileDescriptor& descriptor) override;
    bool getDescriptorByName(const QString& name, BoxFileDescriptor& descriptor) override;
    bool saveDescriptor(const BoxFileDescriptor& descriptor, bool transaction) override;
    bool saveDescriptor(const QVariantMap& descriptor, bool transaction) override;
    bool getDescriptorsByKindId(int kindId, QList<BoxFileDescriptor>& descriptors) override;

    // Reads the rows that pass the filter, an SQL condition built by this program from
    // numbers; outside values go into bindings, never into the filter text.
    bool load(const QString& filter, QList<BoxFileDescriptor>& descriptors);

private:
    bool load(const QString& filter, const QVariantMap& bindings, QList<BoxFileDescriptor>& descriptors);
    bool save(const QVariantMap& values, bool transaction);

    QPointer<DbConnector> connector;
};

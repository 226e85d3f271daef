#pragma once

#include "updateinfo.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QUrl>

class UpdatesHelper;

// The entries of the cached update information that apply to the running program, one
// row each: version, build date, update type, file size and description.
class UpdatesModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit UpdatesModel(QObject* parent);
    ~UpdatesModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    QString lastError() const;
    bool isEmpty() const;

    // The entry of the index's row; false for an invalid index or a row past the end.
    bool updateInfo(const QModelIndex& index, UpdateInfo& out) const;
    bool changelogUrl(const QModelIndex& index, QUrl& out) const;
    bool fileUrl(const QModelIndex& index, QUrl& out) const;

public slots:
    // Reads the cache file again and keeps the entries that apply to the application's
    // version and the program's build date.
    void reload();

private:
    QPointer<UpdatesHelper> m_helper;
};

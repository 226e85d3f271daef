#pragma once

// The page of one texture in the texture editor: the texture image at its natural size on
// a scene, the list of its named parts with a thumbnail each, and outlines of parts. In
// edit mode a rectangle dragged with the left button is saved as a new part (its pixels
// become a PNG in the skin's images folder); in pick mode the user only chooses a part.

#include "textureinfo.h"

#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QMap>
#include <QModelIndex>
#include <QPointF>
#include <QWidget>

class QGraphicsRectItem;
class QGraphicsScene;
class QLabel;
class QStandardItemModel;
class SessionManager;

namespace Ui {
class TextureEditorWidget;
}

class TextureEditorWidget : public QWidget
{
    Q_OBJECT
public:
    // Roles of a part row.
    static constexpr int RectRole = Qt::UserRole + 1;
    static constexpr int FileRole = Qt::UserRole + 2;

    TextureEditorWidget(SessionManager* session, const TextureFile& file, bool pickMode,
                        QWidget* parent = nullptr);
    ~TextureEditorWidget() override;

    TextureFile textureFile() const { return m_textureFile; }
    // The part file of the one selected row; empty unless exactly one row is selected.
    QString selectedPartFile() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void fileChanged(TextureFile file);

private slots:
    void on_tbClearSelection_clicked();
    void on_tbSaveSelection_clicked();
    void reloadPartsList();
    void on_listView_clicked(const QModelIndex& index);
    void on_tbClearPartRects_clicked();
    void on_tbShowAllParts_clicked();

private:
    void updateSelectionRect();
    void clearSelection();
    void showPartRect(const QRect& rect);
    void clearPartRects();
    // The selection in whole image pixels, clipped to the image.
    QRect selectedPixels() const;
    QString imagesFolder() const;

    Ui::TextureEditorWidget* ui;
    SessionManager* session;
    TextureFile m_textureFile;
    QGraphicsScene* scene;
    QLabel* imageLabel;
    QPointF selectionStart;
    QPointF selectionEnd;
    QGraphicsRectItem* selectionRect = nullptr;
    bool selecting = false;
    QStandardItemModel* partsModel;
    QMap<QString, QGraphicsRectItem*> partRects;
    bool pickMode;
    // The part icons by image path, with the file's modification time when read.
    QHash<QString, QPair<QDateTime, QIcon>> iconCache;
};

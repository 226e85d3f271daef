#pragma once

// The content of a provider item: an optional image above an optional caption inside a
// framed box. It keeps the entry of the provider selection that the item shows and lays
// image and caption out in the box.

#include "pelmarknamespace.h"

#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPixmap>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;
class TextLabel;

// The data of a provider selection entry that the provider items read.
namespace ProviderItemRoles {
enum Role {
    ProviderIdRole = Qt::UserRole + 1,
    ItemIdRole = Qt::UserRole + 4,
    EntryRole = Qt::UserRole + 5,  // bool: the entry is present
    ImagePathRole = Qt::UserRole + 10,  // the image file path, empty when the file is missing
    EnabledRole = Qt::UserRole + 11  // bool: false greys the image and ignores presses
};
}  // namespace ProviderItemRoles

class BaseProviderItemWidget
{
public:
    BaseProviderItemWidget(SessionManager* session, int tableIndex);
    virtual ~BaseProviderItemWidget();

    bool autoSizeText() const { return m_autoSizeText; }
    // Stores the flag and gives it to the caption; no refit.
    void setAutoSizeText(bool on);
    // Refits and restyles the caption.
    void scaleCaption();

    QModelIndex index() const { return m_index; }
    void setIndex(const QModelIndex& index) { m_index = index; }
    QString imagePath() const { return m_imagePath; }
    QString caption() const { return m_caption; }
    bool showText() const { return m_showText; }
    bool keepImageProportions() const { return m_keepImageProportions; }
    int tableIndex() const { return m_tableIndex; }

    // Shows the caption (when it is not empty and showText is on) and the image (when the
    // path is not empty); the item box is hidden when both are empty.
    void setContent(const QModelIndex& index, const QString& imagePath, const QString& caption,
                    bool keepImageProportions);
    // The rectangle the caption is expected to have once the item is placed (a filler that
    // placed an item of the same size before knows it): setContent then fits the caption
    // there before the caption is first shown and polished, so that the fit in place
    // usually finds its sheet set already. A null rectangle (the default) fits nothing early.
    void setCaptionRectToBe(const QRect& rect) { m_captionRectToBe = rect; }
    // Shares the padding box's height between caption and image and fits the image.
    void updateContentLayout();

    // The pixmap to show for the image path.
    virtual QPixmap loadPixmap(const QString& path) = 0;

    // Whether the image label is made and not hidden.
    bool isImageShown() const;

protected:
    // True when the entry is marked disabled by its model.
    bool isEntryDisabled() const;
    // The image label, made (hidden, above the caption) when an image is first shown.
    virtual QLabel* makeImageLabel() = 0;

    SessionManager* m_session;  // not owned
    bool m_autoSizeText = true;
    QString m_imagePath;
    TextLabel* m_captionLabel = nullptr;
    QLabel* m_imageLabel = nullptr;
    QWidget* m_paddingBox = nullptr;
    QWidget* m_itemBox = nullptr;
    QPersistentModelIndex m_index;
    int m_tableIndex;
    QString m_caption;
    bool m_showText = true;
    bool m_keepImageProportions = true;
    QRect m_captionRectToBe;
};

PELMARK_END_NAMESPACE

#pragma once

// One big button of a provider selection screen: an optional image above an optional
// caption, inside a framed box, with configurable space around the box and inside it. A
// press plays a short press animation (when the session allows animations) and then
// announces the item: with the model index of the entry it shows, or with its row number
// when it is used as a list row.

#include "baseprovideritemwidget.h"
#include "pelmarknamespace.h"
#include "widgetpadding.h"

#include <QPointer>
#include <QWidget>

class QFrame;
class QVBoxLayout;
#include <QPropertyAnimation>

PELMARK_BEGIN_NAMESPACE

class ProviderItemWidget : public QWidget, public BaseProviderItemWidget
{
    Q_OBJECT
public:
    ProviderItemWidget(bool showText, SessionManager* session, QObject* owner, int tableIndex,
                       QWidget* parent = nullptr);
    ~ProviderItemWidget() override;

    // The list form of filling: paddings read again from the owner, then the content, then
    // the row id (-1 announces the model index).
    void setItemData(const QModelIndex& index, const QString& imagePath, const QString& caption,
                     qint64 rowId);

    qint64 rowId() const { return m_rowId; }
    void setRowId(qint64 id) { m_rowId = id; }
    QObject* owner() const { return m_owner; }

    TextLabel* captionLabel() const { return m_captionLabel; }
    // Made when first asked for or when an image is first shown: most tables show
    // captions only.
    QLabel* imageLabel() const;
    QWidget* paddingBox() const { return m_paddingBox; }
    QWidget* itemBox() const { return m_itemBox; }
    QPropertyAnimation* pressAnimation() const { return m_pressAnimation; }
    // The side of each spacer: outer ones (the padding) and inner ones (the content padding).
    WidgetPadding outerSpacing() const { return m_padding; }
    WidgetPadding innerSpacing() const { return m_paddingContent; }

    QPixmap loadPixmap(const QString& path) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void activate(const QModelIndex& index);
    void activateRow(qint64 rowId);

public slots:
    void updateTextVisible(bool isVisible);
    void sendClick();

protected:
    QLabel* makeImageLabel() override;

private:
    void buildForm();
    // The paddings of the owner table, or 3;3;3;3 when the owner is no table.
    void applyPaddings();

    QPointer<QObject> m_owner;
    qint64 m_rowId = -1;
    QPointer<QPropertyAnimation> m_pressAnimation;
    QVBoxLayout* m_outerLayout = nullptr;
    QVBoxLayout* m_innerLayout = nullptr;
    WidgetPadding m_padding;
    WidgetPadding m_paddingContent;
};

PELMARK_END_NAMESPACE

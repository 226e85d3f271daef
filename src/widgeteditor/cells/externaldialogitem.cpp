/*
 * Shows a value as text or as a picture and turns its two buttons into signals that carry the
 * property key. Nothing changes in the cell on a click; new content arrives through the setters.
 */
#include "externaldialogitem.h"

#include "kioskwidgetutils.h"
#include "ui_externaldialogitem.h"
#include "widgeteditorresources.h"

#include <QIcon>
#include <QPixmap>

ExternalDialogItem::ExternalDialogItem(const QString& key, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ExternalDialogItem)
    , m_key(key)
{
    // Must precede the icon loading below, since ":/" paths resolve only once their resources are
    // registered.
    initWidgetEditorResources();
    ui->setupUi(this);
    ui->lbImage->hide();
    // The button images come from the pixmap cache: a panel holds many of these cells and
    // is built again for every selection.
    ui->tbReset->setIcon(QIcon(cachedImage(QStringLiteral(":/resources/images/delete-icon.png"))));
    ui->toolButton->setIcon(QIcon(cachedImage(QStringLiteral(":/resources/images/Select-icon.png"))));
}

ExternalDialogItem::~ExternalDialogItem()
{
    delete ui;
}

void ExternalDialogItem::setText(const QString& text)
{
    ui->lineEdit->setText(text);
}

QString ExternalDialogItem::text() const
{
    return ui->lineEdit->text();
}

void ExternalDialogItem::setImageMode()
{
    ui->lineEdit->hide();
    ui->lbImage->show();
}

void ExternalDialogItem::setImage(const QString& fileName)
{
    QPixmap pixmap(fileName);
    // A null pixmap skips the scaling and clears the label. The width follows the aspect ratio:
    // 128 by 256 pixels become 32 by 64.
    if (!pixmap.isNull())
        pixmap = pixmap.scaledToHeight(PreviewHeight, Qt::FastTransformation);
    ui->lbImage->setPixmap(pixmap);
}

void ExternalDialogItem::setDialogEnabled(bool enabled)
{
    ui->toolButton->setEnabled(enabled);
}

// Also false while the cell or one of its parents is disabled, because Qt passes that state down
// to the button.
bool ExternalDialogItem::isDialogEnabled() const
{
    return ui->toolButton->isEnabled();
}

void ExternalDialogItem::on_toolButton_clicked()
{
    emit needDialog(m_key);
}

void ExternalDialogItem::on_tbReset_clicked()
{
    emit needReset(m_key);
}

#pragma once

// The images of the open skin's "images" folder as a grid of icons with their names:
// add a PNG file, remove an image, pick one.

#include "themeimageitemdelegate.h"

#include <QDialog>
#include <QPointer>
#include <QStandardItemModel>

#include <memory>

class SessionManager;

namespace Ui {
class ThemeImagesDialog;
}

class ThemeImagesDialog : public QDialog
{
    Q_OBJECT
public:
    ThemeImagesDialog(SessionManager* session, QWidget* parent = nullptr);
    ~ThemeImagesDialog() override;

    // Lists the images folder of the open skin; without a skin the grid stays as it is.
    void reloadImages();
    // The name of the selected cell's file; empty when no cell is selected.
    QString selectedImage() const;
    void hideSelectButton();

private slots:
    void on_pbAddImage_clicked();
    void on_pbRemoveImage_clicked();

private:
    QString imagesFolder() const;

    Ui::ThemeImagesDialog* ui;
    SessionManager* session;
    QPointer<QStandardItemModel> model;
    std::unique_ptr<ThemeImageItemDelegate> delegate;
};

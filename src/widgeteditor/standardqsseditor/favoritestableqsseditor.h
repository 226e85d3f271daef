#pragma once

// The form for the favourites part of a style: the images of the favourites' next and
// previous buttons. The form has no behaviour yet: its two buttons do nothing.

#include <QWidget>

namespace Ui {
class FavoritesTableQssEditor;
}

class FavoritesTableQssEditor : public QWidget
{
    Q_OBJECT
public:
    explicit FavoritesTableQssEditor(int number, QWidget* parent = nullptr);
    ~FavoritesTableQssEditor() override;

private slots:
    void on_tbEditFavoritesNextImage_clicked();
    void on_tbEditFavoritesPrevImage_clicked();

private:
    Ui::FavoritesTableQssEditor* ui;
};

/*
 * Owns a generated form from construction to destruction; the constructor ignores its number and
 * the two button slots are empty.
 */
#include "favoritestableqsseditor.h"

#include "ui_favoritestableqsseditor.h"

FavoritesTableQssEditor::FavoritesTableQssEditor(int, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::FavoritesTableQssEditor)
{
    ui->setupUi(this);
}

FavoritesTableQssEditor::~FavoritesTableQssEditor()
{
    delete ui;
}

void FavoritesTableQssEditor::on_tbEditFavoritesNextImage_clicked()
{ }

void FavoritesTableQssEditor::on_tbEditFavoritesPrevImage_clicked()
{ }

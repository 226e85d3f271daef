#pragma once

// Five check boxes that edit the alignment of a style's background image: left, right,
// top, bottom and center (both centre flags). Every click announces the flags of the
// checked boxes; contradicting flags are announced as they stand.

#include <QWidget>

namespace Ui {
class QssAlignEditor;
}

class QssAlignEditor : public QWidget
{
    Q_OBJECT
public:
    explicit QssAlignEditor(QWidget* parent = nullptr);
    ~QssAlignEditor() override;

    // Sets the boxes from the flags without announcing them; "center" needs both centre
    // flags.
    void setAlignment(Qt::Alignment alignment);
    // The flags of the checked boxes.
    Qt::Alignment alignment() const;

signals:
    void changed(Qt::Alignment alignment);

private slots:
    void on_cbAlignLeft_clicked();
    void on_cbAlignRight_clicked();
    void on_cbAlignTop_clicked();
    void on_cbAlignBottom_clicked();
    void on_cbAlignVCenter_clicked();

private:
    void notifyChanged();

    Ui::QssAlignEditor* ui;
};

#pragma once

// The modal editor of one gradient: its kind (linear, radial, conical), spread, geometry
// and colour stops, with a live preview. Stop colours are chosen through the prompt
// interface's colour choice. The coordinate mode of the gradient is kept.

#include <QDialog>
#include <QGradient>

class GradientPreview;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QPushButton;
class QStackedWidget;
class QTableWidget;

class GradientEditDialog : public QDialog
{
    Q_OBJECT
public:
    explicit GradientEditDialog(const QGradient& gradient, QWidget* parent = nullptr);

    // The gradient as the dialog shows it now.
    QGradient gradient() const;

    // A new gradient: linear from the top left to the bottom right, white to black.
    static QGradient defaultGradient();

private slots:
    void typeChanged();
    void updatePreview();
    void stopSelected();
    void stopPositionEdited(double position);
    void chooseStopColour();
    void addStop();
    void removeStop();

private:
    // The parts of the dialog, made in this order by the constructor.
    void createKindBoxes(QGradient::Spread spread);
    void createGeometryPages(const QGradient& source);
    QWidget* linearPage(const QLinearGradient& linear);
    QWidget* radialPage(const QRadialGradient& radial);
    QWidget* conicalPage(const QConicalGradient& conical);
    void createStopEditors();
    void layOutEditors();
    void connectEditors();
    QDoubleSpinBox* coordinateBox(const QString& objectName, double value);
    void fillStops(int select);
    // Puts a stop among the others in position order, selects it and shows the gradient.
    void insertStop(double position, const QColor& colour);
    int currentStop() const;

    QComboBox* m_type;
    QComboBox* m_spread;
    QStackedWidget* m_geometry;
    QDoubleSpinBox* m_startX;
    QDoubleSpinBox* m_startY;
    QDoubleSpinBox* m_endX;
    QDoubleSpinBox* m_endY;
    QDoubleSpinBox* m_radialCenterX;
    QDoubleSpinBox* m_radialCenterY;
    QDoubleSpinBox* m_focalX;
    QDoubleSpinBox* m_focalY;
    QDoubleSpinBox* m_radius;
    QDoubleSpinBox* m_conicalCenterX;
    QDoubleSpinBox* m_conicalCenterY;
    QDoubleSpinBox* m_angle;
    QTableWidget* m_stopsTable;
    QDoubleSpinBox* m_stopPosition;
    QPushButton* m_stopColour;
    QPushButton* m_addStop;
    QPushButton* m_removeStop;
    GradientPreview* m_preview;
    QDialogButtonBox* m_buttons;
    QGradient::CoordinateMode m_mode;
    QGradientStops m_stops;
};

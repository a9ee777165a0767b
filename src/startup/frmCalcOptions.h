#pragma once
#include <QDialog>

#include <memory>

class QPushButton;
class QRadioButton;
class clsPlanets;

// "Regional Settings": the regional method of the varna and of the manglik
// dosha, stored through a chart calculator of the window's own.
class frmCalcOptions : public QDialog {
    Q_OBJECT
public:
    explicit frmCalcOptions(QWidget *parent = nullptr);
    ~frmCalcOptions() override;

    QRadioButton *optSouthMar = nullptr;
    QRadioButton *optNorthMar = nullptr;
    QRadioButton *optNorthMang = nullptr;
    QRadioButton *optSouthMang = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdClose = nullptr;

    void OkClicked();

private:
    std::unique_ptr<clsPlanets> m_planets;
};

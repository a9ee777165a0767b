/*
 * Lets the user pick the regional method for the varna and for the manglik dosha. The constructor
 * reads both stored values through its own clsPlanets and checks the matching radio buttons. OK
 * writes back whichever buttons are checked and accepts; Close rejects without writing anything.
 * The two buttons of each group share a group box as parent, so Qt's auto-exclusivity lets only
 * one per group be checked.
 */
#include "startup/frmCalcOptions.h"

#include "calc/clsPlanets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The calculator is owned by the dialog. The destructor is defined in the .cpp file because
// unique_ptr needs clsPlanets to be a complete type where it is destroyed.
frmCalcOptions::frmCalcOptions(QWidget *parent) : QDialog(parent), m_planets(std::make_unique<clsPlanets>())
{
    setObjectName(QStringLiteral("frmCalcOptions"));
    setWindowTitle(QStringLiteral("Regional Settings"));
    auto *layout = new QVBoxLayout(this);

    auto *varna = new QGroupBox(QStringLiteral("Calculation of Varna"), this);
    auto *varnaLayout = new QVBoxLayout(varna);
    optSouthMar = new QRadioButton(QStringLiteral("South Indian Method"), varna);
    optNorthMar = new QRadioButton(QStringLiteral("North Indian Method (based on Muhurtha Chintamani)"), varna);
    varnaLayout->addWidget(optSouthMar);
    varnaLayout->addWidget(optNorthMar);

    auto *mang = new QGroupBox(QStringLiteral("Manglik Dosha"), this);
    auto *mangLayout = new QVBoxLayout(mang);
    optNorthMang = new QRadioButton(QStringLiteral("North India (1,4,7,8,12)"), mang);
    optSouthMang = new QRadioButton(QStringLiteral("South India (2,4,7,8,12)"), mang);
    mangLayout->addWidget(optNorthMang);
    mangLayout->addWidget(optSouthMang);

    auto *buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdClose);
    layout->addWidget(varna);
    layout->addWidget(mang);
    layout->addLayout(buttons);

    // A stored value other than 1 or 2 selects neither option.
    const int varnaMethod = m_planets->CalcModVarna();
    // Both settings use the same coding: 1 is the North Indian method and 2 the South Indian one.
    // In the varna group the South button is listed first even though its value is 2.
    optNorthMar->setChecked(varnaMethod == 1);
    optSouthMar->setChecked(varnaMethod == 2);
    const int mangMethod = m_planets->CalcModmanglik();
    optNorthMang->setChecked(mangMethod == 1);
    optSouthMang->setChecked(mangMethod == 2);

    connect(cmdOK, &QPushButton::clicked, this, &frmCalcOptions::OkClicked);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
}

frmCalcOptions::~frmCalcOptions() = default;

void frmCalcOptions::OkClicked()
{
    // When neither button of a group is checked, as after a stored value other than 1 or 2, that
    // setter is not called and the stored value stays as it was.
    if (optNorthMar->isChecked())
        m_planets->setCalcModVarna(1);
    else if (optSouthMar->isChecked())
        m_planets->setCalcModVarna(2);
    if (optNorthMang->isChecked())
        m_planets->setCalcModmanglik(1);
    else if (optSouthMang->isChecked())
        m_planets->setCalcModmanglik(2);
    // Accept comes only after both values are written.
    accept();
}

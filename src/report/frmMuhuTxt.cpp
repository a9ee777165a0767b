#include "report/frmMuhuTxt.h"

frmMuhuTxt::frmMuhuTxt(QWidget *parent) : QWidget(parent)
{
}

void frmMuhuTxt::Load()
{
}

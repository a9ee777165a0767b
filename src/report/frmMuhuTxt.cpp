#include "report/frmMuhuTxt.h"

frmMuhuTxt::frmMuhuTxt(QWidget *parent) : QWidget(parent)
{
}

void frmMuhuTxt::Load()
{
}

void frmMuhuTxt::setPageNo(int number)
{
    Q_UNUSED(number);
}

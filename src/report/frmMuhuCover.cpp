#include "report/frmMuhuCover.h"

frmMuhuCover::frmMuhuCover(QWidget *parent) : QWidget(parent)
{
}

void frmMuhuCover::Load()
{
}

void frmMuhuCover::setPageNo(int number)
{
    Q_UNUSED(number);
}

#include "report/frmMuhuCover.h"

frmMuhuCover::frmMuhuCover(QWidget *parent) : QWidget(parent)
{
}

void frmMuhuCover::Load()
{
}

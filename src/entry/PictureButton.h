#pragma once
#include <QString>

class QAbstractButton;
class QWidget;

// A picture button of the entry window, named after its control; its
// pictures are the normal, hover and pressed looks of `look` (by default
// the button's own name).
QAbstractButton *makePictureButton(QWidget *parent, const QString &name);
void setPictureButtonLook(QAbstractButton *button, const QString &look);

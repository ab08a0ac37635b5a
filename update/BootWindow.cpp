#include "update/BootWindow.h"

#include "text/TextTable.h"

TFBoot::TFBoot(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFBoot"));
    Set_Lang();
}

void TFBoot::Set_Lang()
{
    setWindowTitle(cfr::Txt(1002));
}

#include "rules/LoRaSetAccessWindow.h"

#include "text/TextTable.h"

TFLoRa_Set_Access::TFLoRa_Set_Access(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFLoRa_Set_Access"));
    Set_Lang();
}

void TFLoRa_Set_Access::Set_Lang()
{
    setWindowTitle(cfr::Txt(1200));
}

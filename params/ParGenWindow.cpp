#include "params/ParGenWindow.h"

#include "text/TextTable.h"

TFParGen::TFParGen(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFParGen"));
    Set_Lang();
}

void TFParGen::Set_Lang()
{
    setWindowTitle(cfr::Txt(400));
}

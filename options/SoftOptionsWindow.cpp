#include "options/SoftOptionsWindow.h"

#include "text/TextTable.h"

TFSoftOptions::TFSoftOptions(QWidget* parent) : cfr::Dialog(parent)
{
    setObjectName(QStringLiteral("TFSoftOptions"));
    Set_Lang();
}

void TFSoftOptions::Set_Lang()
{
    setWindowTitle(cfr::Txt(300));
}

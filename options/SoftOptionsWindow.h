#pragma once
#include "app/Dialog.h"

class TFSoftOptions : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFSoftOptions(QWidget* parent = nullptr);
    void Set_Lang() override;
};

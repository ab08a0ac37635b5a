#pragma once
#include "app/Dialog.h"

class TFParGen : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFParGen(QWidget* parent = nullptr);
    void Set_Lang() override;
};

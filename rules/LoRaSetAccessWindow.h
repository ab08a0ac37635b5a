#pragma once
#include "app/Dialog.h"

class TFLoRa_Set_Access : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFLoRa_Set_Access(QWidget* parent = nullptr);
    void Set_Lang() override;
};

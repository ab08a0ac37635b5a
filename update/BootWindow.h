#pragma once
#include "app/Dialog.h"

class TFBoot : public cfr::Dialog {
    Q_OBJECT
public:
    explicit TFBoot(QWidget* parent = nullptr);
    void Set_Lang() override;
};

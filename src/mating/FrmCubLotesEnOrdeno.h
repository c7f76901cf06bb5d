#pragma once
// Natural matings for the farm's ewes in milk.

#include "mating/FrmCubGrupo.h"

#include <utility>
#include <vector>

class QComboBox;

class TFrmCubLotesEnOrdeno : public TFrmCubGrupo {
    Q_OBJECT
public:
    explicit TFrmCubLotesEnOrdeno(QWidget* parent = nullptr);
    QStringList aAmamantan;                              // foster ewes still nursing
    std::vector<std::pair<QString, xbase::Date>> aBajas; // {foster ewe, leaving date}

protected:
    QStringList Grupo() override;
};

void MNUCUBLOTESENORDENO(QWidget* parent);

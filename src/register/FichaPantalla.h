#pragma once
// What the milk and the meat sire cards share on screen: the animal shown and its breeder farm,
// the card's values by name, its groups and its bars.

#include "register/FichaComun.h"
#include "shell/RecordScreen.h"

#include <QHash>
#include <QString>

#include <functional>
#include <string>
#include <utility>
#include <vector>

class QGroupBox;
class QLabel;
class QVBoxLayout;

namespace registro {

class TFichaPantalla : public shell::TRecordScreen {
    Q_OBJECT
public:
    using shell::TRecordScreen::TRecordScreen;

    QString cCodigo;
    TGanaderia oGanaderia;
    TGrupoGanaderia oGrpGanaderia;
    QGroupBox* oGrpAscendientes = nullptr;
    // The card's values by name (oCodigo, oSexo, oMPartos, oAMMejParto...).
    QLabel* campo(const char* name) const { return aCampos.value(QLatin1String(name)); }

    virtual void ShowDatos() = 0;
    void MuestraDatos() override { ShowDatos(); }
    virtual void MnuVG() = 0;
    virtual void MnuPrint() = 0;
    void MnuGenealo();

protected:
    using Lineas = std::vector<std::pair<const char*, std::string>>;
    // The card's menu, its own first entries (`menu`) followed by printing, genetic values, notes
    // and leaving, then the moves over the animals; the tool bar the buttons `otra` first.
    QVBoxLayout* barrasFicha(std::vector<shell::RecordEntry> menu, std::vector<const char*> otra);
    // The card's groups, top to bottom: the animal's data (two pairs a row), the breeder farm, the
    // parents' (four a row) and the two grandmothers side by side, whose lines `abuela` gives by
    // her prefix ("oAP", "oAM"); then the card's size. The captions of the animal's group, by
    // the name of their value.
    QHash<QString, QLabel*> gruposFicha(QVBoxLayout* body, const Lineas& oveja, const Lineas& ascendientes,
                                        const std::function<Lineas(const std::string& prefijo)>& abuela);
    // Stands on the animal of the code (its flock's prefix completed) and shows it; a blank code
    // changes nothing.
    void veOveja(const QString& codigo);
    // The breeder farm of the animal shown, in its group.
    void muestraGanaderia();
    void setCampo(const char* name, const QString& text) const;

    QHash<QString, QLabel*> aCampos;
};

} // namespace registro

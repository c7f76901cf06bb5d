/*
 * Builds and drives the screen parts that both sire cards share: the menu and tool bar, the card's
 * groups of labels, and the breeder-farm group. Every value label goes into aCampos under its
 * name, and campo and setCampo reach the labels through that table. A derived card supplies
 * ShowDatos, MnuVG and MnuPrint; veOveja sets cCodigo and calls ShowDatos, which uses
 * muestraGanaderia and setCampo to fill the labels.
 */
#include "register/FichaPantalla.h"

#include "common/Codigos.h"
#include "register/Consultas.h"
#include "register/FrmGenOvejas.h"
#include "shell/Aspecto.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <tuple>

namespace registro {

void TFichaPantalla::MnuGenealo()
{
    // Without an animal shown, the genealogy option does nothing.
    if (!cCodigo.isEmpty()) MNUGENOVEJAS(cCodigo, TFrmGenOvejas::kGeneral);
}

QVBoxLayout* TFichaPantalla::barrasFicha(std::vector<shell::RecordEntry> menu, std::vector<const char*> otra)
{
    // Appended after the card's own entries, so the menu keeps its order: card entries, printing,
    // genetic values, notes, leaving, then moves.
    menu.push_back(entry("oMnuPrint", "&Imprimir", "Presenta la ficha de machos en impresora", "Imprimir",
                         &TFichaPantalla::MnuPrint, QStyle::SP_DialogSaveButton));
    menu.push_back(entry("oMnuVG", "&Valoración", "Presenta los datos de valoración genética", "Valoración",
                         &TFichaPantalla::MnuVG, QStyle::SP_FileDialogListView));
    menu.push_back(entry("oMnuNotas", "&Notas", "Notas en formato libre sobre la oveja", "Notas",
                         &TFichaPantalla::MnuNotas, QStyle::SP_FileDialogDetailedView));
    menu.push_back(entry("oMnuSalir", "&Salir", "Abandonar esta opción", "Salir", &TFichaPantalla::MnuSalir,
                         QStyle::SP_DialogCloseButton));
    std::vector<shell::RecordEntry> moves = navigationEntries(QStringLiteral("Oveja"));
    // Only the last move entry gets its tip replaced.
    moves.back().tip = QStringLiteral("Oveja finañ");
    for (shell::RecordEntry& e : moves) menu.push_back(std::move(e));
    // The tool bar puts the card's own buttons first, then these names, with "|" entries between
    // the groups.
    for (const char* name : {"|", "oTbInicio", "oTbAnterior", "oTbSiguiente", "oTbFinal", "|", "oMnuGenealo", "oMnuPrint",
                             "oMnuVG", "oMnuNotas", "|", "oMnuSalir"})
        otra.push_back(name);
    return buildBars(menu, otra);
}

QHash<QString, QLabel*> TFichaPantalla::gruposFicha(QVBoxLayout* body, const Lineas& oveja, const Lineas& ascendientes,
                                                    const std::function<Lineas(const std::string& prefijo)>& abuela)
{
    QGroupBox* grupoOveja = grupoFicha(this, "Datos de la oveja", "oGrpOveja");
    // Only this group's captions are returned. Every group's value labels go into one aCampos, so
    // a label name used in two groups would clash.
    QHash<QString, QLabel*> captions = lineasFicha(grupoOveja, oveja, 2, aCampos);
    // Widths are set after lineasFicha, because only then do the labels exist.
    anchoBolo(campo("oBolo"));
    anchoCrotal(campo("oCrotal"));
    shell::recortaTexto(campo("oPremios"));
    // Built after the animal group but added right below it, between that group and the ancestors.
    oGrpGanaderia = nuevoGrupoGanaderia(this);
    body->addWidget(grupoOveja);
    body->addWidget(oGrpGanaderia.oGrupo);
    oGrpAscendientes = grupoFicha(this, "Ascendientes", "oGrpAscendientes");
    lineasFicha(oGrpAscendientes, ascendientes, 4, aCampos);
    body->addWidget(oGrpAscendientes);
    auto* abuelas = new QHBoxLayout;
    for (const auto& [title, name, prefix] : {std::tuple{"Abuela paterna", "oGrpAbuelaPat", "oAP"},
                                              std::tuple{"Abuela materna", "oGrpAbuelaMat", "oAM"}}) {
        QGroupBox* g = grupoFicha(this, title, name);
        // The callback gives each grandmother her own label names, such as oAPCrias and oAMCrias.
        lineasFicha(g, abuela(prefix), 1, aCampos);
        abuelas->addWidget(g);
    }
    body->addLayout(abuelas);
    // Sized last, because the height can depend on the groups already added.
    tamanoFicha(this);
    return captions;
}

void TFichaPantalla::veOveja(const QString& codigo)
{
    // EXPSIGLA completes the flock prefix; a blank result leaves cCodigo and the screen as they
    // were.
    const QString code = padded(EXPSIGLA(codigo));
    if (code.trimmed().isEmpty()) return;
    cCodigo = code;
    ShowDatos();
}

void TFichaPantalla::muestraGanaderia()
{
    // The farm is looked up by the first two characters of the padded code.
    oGanaderia = leeGanaderia(cCodigo.left(2));
    oGrpGanaderia.Muestra(oGanaderia);
}

void TFichaPantalla::setCampo(const char* name, const QString& text) const
{
    // A name not in aCampos is ignored, because campo then gives null.
    if (QLabel* l = campo(name)) l->setText(text);
}

} // namespace registro

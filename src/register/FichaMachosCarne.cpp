/*
 * Fills the meat sire card. It takes the animal's registration data, grandparents and prizes, then
 * for the animal, its dam and both grandmothers a summary of lambings and the meat genetic value.
 * GetDatos is static and serves those four codes alike, so New must set Madre and the grandmothers
 * before calling it.
 */
#include "register/FichaMachosCarne.h"

#include "common/Helpers.h"
#include "common/Tablas.h"
#include "kit/DbfDataSet.h"
#include "register/Campos.h"
#include "register/DatosAnimal.h"
#include "register/ValorGenetico.h"

namespace {

using registro::padded;

} // namespace

TDatosItemFmc TFichaMachosCarne::GetDatos(const QString& codigo, const QObject* screen)
{
    TDatosItemFmc d;
    // A blank code returns all zeros without reading any table.
    if (codigo.trimmed().isEmpty()) return d;
    std::vector<registro::FilaParto> filas;
    // Without an oDbfParto data set, the summary is taken over no lambings.
    if (kit::TDbfDataSet* partos = registro::dataSetDe(screen, "oDbfParto")) registro::addPartos(*partos, codigo, filas);
    const registro::ResumenPartos r = registro::resumenPartos(filas);
    d.nPartos = r.nPartos;
    d.nCrias = r.nCrias;
    d.nMedia = r.media();
    TValorGenetico vg;
    vg.New(screen);
    // Looked up with the padded code and the "C" line, where the milk card asks for "L".
    vg.GetDatos(padded(codigo), QStringLiteral("C"));
    d.nIndice = vg.nVg;
    d.nEstrellas = vg.nEstrellas;
    d.cAnnoVg = vg.cAnnoVg;
    return d;
}

TFichaMachosCarne& TFichaMachosCarne::New(const QString& codigo, const QObject* screen)
{
    *this = TFichaMachosCarne{};
    kit::TDbfDataSet* genealo = registro::dataSetDe(screen, "oDbfGenealo");
    kit::TDbfDataSet* bajas = registro::dataSetDe(screen, "oDbfBajas");
    const QString code = padded(codigo);
    Oveja = code.trimmed();
    if (Oveja.isEmpty()) return *this;
    const registro::DatosRegistro r =
        registro::leeRegistro(code, genealo, bajas, registro::dataSetDe(screen, "oDbfAuxiliar"));
    // Unlike the milk card, bolus, genotype and sex come from the record whatever its file, while
    // Inscripcion runs only for G and B.
    if (r.cFile == u"G" || r.cFile == u"B") Inscripcion(r);
    Bolo = r.cBolo;
    Genotipo = r.cGenotipo;
    SetSexo(r.cSexo);
    SetAbuelos(genealo, bajas);
    if (kit::TDbfDataSet* premios = registro::dataSetDe(screen, "oDbfPremios"); premios && premios->isOpen()) {
        kit::TDbfDataSet::SavedPosition keep(*premios);
        if (premios->seek(kit::DbfKey(code)) && premios->getString(QStringLiteral("Identific")) == code)
            Premios = registro::campoTexto(*premios, "Premio");
    }
    // Each ancestor whose code stayed empty gets zeros from GetDatos.
    Datos = GetDatos(code, screen);
    DatosMadre = GetDatos(Madre, screen);
    DatosAbuelaMat = GetDatos(AbuelaMat, screen);
    DatosAbuelaPat = GetDatos(AbuelaPat, screen);
    return *this;
}

/*
 * Exports ear-tag equivalences in one of nine fixed layouts with a single form class chosen by
 * Tipo. Its table gives each layout a class name, a title, a line width and whether auxiliary
 * animals of the farm's own are counted. The constructor adds the fields for the layout; Criterios
 * checks them and stores the parameters; Texto builds each animal's line; Exporta hands Texto to
 * reader::exportaEquivalencias, which is also used by the format-based exports. The marking layout
 * first collects every animal into TFrmVarEquMarcar2 and writes only after the user has marked
 * animals there.
 */
#include "reader/FrmVarEquFija.h"

#include "common/Codigos.h"
#include "common/FechaCtrl.h"
#include "common/Gestacion.h"
#include "common/Helpers.h"
#include "common/ModelosLector.h"
#include "common/MsgBox.h"
#include "common/Procesando.h"
#include "common/SeleccionVg.h"
#include "kit/AppData.h"
#include "kit/DateText.h"
#include "kit/DbfDataSet.h"
#include "kit/MsgForms.h"
#include "kit/Settings.h"
#include "kit/TaggedText.h"
#include "reader/FrmVarEquMarcar2.h"
#include "reader/LlamadaMt.h"
#include "shell/TablasTxt.h"
#include "xbase/workarea.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <algorithm>

using reader::TAnimalEquiv;

namespace {

const QString kNoParenVacia = QStringLiteral("Ha de indicar desde que fecha no paren las ovejas");
const QString kVacia = QStringLiteral("La fecha no puede quedar en blanco");
const QString kOrden = QStringLiteral("La fecha final no puede ser anterior a la inicial");
const QString kSieteDias = QStringLiteral("La fecha final no puede exceder de 7 días");
const QString kMarcaDefecto = QStringLiteral(" Marcada");
constexpr int kControlesCelulas = 6;

// A flag is its letter or a single space, so each flag keeps its column in the fixed-width line.
QString marca(bool on, const char* letra) { return on ? QString::fromLatin1(letra) : QStringLiteral(" "); }

// Three stars give "*3"; none gives two spaces, the same width.
QString estrellas(int n) { return n > 0 ? QStringLiteral("*") + QString::number(n) : QStringLiteral("  "); }

// Four births give "P4", none gives two spaces, and more than nine gives the caller's
// two-character overflow text, "P9" or "P*".
QString partosP(int n, const char* mas)
{
    if (n > 9) return QLatin1String(mas);
    return n > 0 ? QStringLiteral("P") + QString::number(n) : QStringLiteral("  ");
}

// The insemination screen's four-character genotype.
QString genotipo4(const QString& genotipo)
{
    // Any genotype not listed gives four blanks, so the line width does not change.
    const QString g = PS_GENOTIPO(genotipo);
    if (g == u"R/V") return QStringLiteral("ARVQ");
    if (g == u"ARR") return QStringLiteral(" ARR");
    if (g == u"2AR") return QStringLiteral("2ARR");
    if (g == u"VRQ") return QStringLiteral(" VRQ");
    if (g == u"2VR") return QStringLiteral("2VRQ");
    if (g == u"---") return QStringLiteral(" ---");
    return QStringLiteral("    ");
}

// One screen's class name, title, equivalence line width, and whether auxiliary animals of the
// farm's own are included.
struct Pantalla {
    const char* cClase;
    const char* cTitulo;
    int nAncho;
    bool lAuxiliarPropios;
};

const Pantalla& pantalla(TFrmVarEquFija::Tipo tipo)
{
    static const Pantalla kPantallas[] = {
        {"TFrmVarEquBas", "Exportar equivalencias", 23, false},
        {"TFrmVarEquProd", "Exportar equivalencias para valor genético", 18, false},
        {"TFrmVarEquDesv", "Exportar equivalencias para desvieje", 20, true},
        {"TFrmVarEquTrat", "Exportar equivalencias por tratamiento", 16, true},
        {"TFrmVarEquInsem", "Exportar equivalencias para inseminación", 16, false},
        {"TFrmVarEquCarne", "Exportar equivalencias tipo carne", 21, true},
        {"TFrmVarEquMarcar", "Exportar equivalencias seleccionando ovejas", 16, true},
        {"TFrmVarEquCrotal", "Exportar equivalencias con crotal de Zolta o saneamiento", 16, false},
        {"TFrmVarEquiCelulas", "Exportar equivalencias de células somáticas", 20, true},
    };
    // The entry is chosen by the integer value of Tipo, so the rows must stay in the order of
    // those values.
    return kPantallas[int(tipo)];
}

} // namespace

namespace reader {

// Shared by every equivalence export: fills the reader's table with one line per transponder and
// returns the number written, negative when the file could not be written.
int exportaEquivalencias(TValoresEquiv& v, bool auxiliarPropios, int ancho,
                         const std::function<QString(const TAnimalEquiv&)>& texto)
{
    std::unique_ptr<TFileExpEqui> tabla = OPENFILEEXPEQUI();
    xbase::WorkArea& area = *tabla->oArea;
    const auto anade = [&](const TAnimalEquiv& a, const QString& bolo) {
        if (!bolo.trimmed().isEmpty()) ADDEXPEQUI(area, bolo, texto(a));
    };
    // Main-file animals are always included; auxiliary ones only when auxiliarPropios is set.
    v.recorre(u'G', true, [&](const TAnimalEquiv& a) { anade(a, a.cBolo); });
    v.recorre(u'A', auxiliarPropios, [&](const TAnimalEquiv& a) { anade(a, a.cBolo); });
    if (v.oDbfEquivale) {
        kit::TDbfDataSet& eq = *v.oDbfEquivale;
        for (eq.goTop(); !eq.eof(); eq.skip()) {
            const QString codigo = eq.getString(QStringLiteral("Identific")).trimmed();
            const QString bolo = QString::fromLatin1(QByteArray::fromStdString(eq.getRaw(QStringLiteral("Bolo"))));
            // Rows with no code or no transponder are skipped, and so is any transponder already
            // written from the animal files, so each transponder appears at most once.
            if (codigo.isEmpty() || bolo.trimmed().isEmpty() || EXISTEEXPEQUI(area, bolo)) continue;
            // The row is saved and restored around busca, so the walk goes on from this row even
            // if busca moves the table's cursor.
            const auto pos = eq.savePosition();
            TAnimalEquiv a = v.busca(codigo);
            a.cBolo = bolo;
            anade(a, bolo);
            eq.restorePosition(pos);
        }
    }
    // Crossbred-file animals count only when lCruce is set and they have no removal date, and both
    // of their transponders are written.
    if (kit::AppData().lCruce())
        v.recorre(u'O', false, [&](const TAnimalEquiv& a) {
            if (!a.dBaja.empty()) return;
            anade(a, a.cBolo);
            anade(a, a.cBolo2);
        });
    const int n = EXPORTAREQUIVALENCIAS(area, v.oDbfTblBolos, v.oDbfEquivale, ancho);
    // The table is handed back to OPENFILEEXPEQUI only after the export has read it.
    OPENFILEEXPEQUI(tabla);
    return n;
}

} // namespace reader

TFrmVarEquFija::TFrmVarEquFija(QWidget* parent, Tipo t)
    : TFrmEquBase(parent, pantalla(t).cClase, QString::fromUtf8(pantalla(t).cTitulo),
                  t == Tipo::Marcar ? QStringLiteral("&Seleccionar") : QStringLiteral("&Exportar")),
      tipo(t)
{
    // The reader model is read once here, because sep() and the meat layout's male line both
    // depend on it.
    oValores = new reader::TValoresEquiv(this);
    nModelo_ = MODELOLECTOR(LOADCNFPRG(QStringLiteral("MoviDef"))).nModelo;
    const QString hoy = kit::dateToText(kit::today());
    const QString flags =
        QStringLiteral("&I& Inseminada  &V& Vieja  &+& Cumple los filtros  &M& Maedi  &I& Hija de inseminación");
    switch (tipo) {
    case Tipo::Basica:
        // Typing C or V picks a mode. Choosing "Vacío" jumps the focus to the button, because that
        // mode uses none of the other fields.
        oModo = addCombo("oModo", QStringLiteral("Modo exportación:"), {QStringLiteral("Completo"), QStringLiteral("Vacío")},
                         QStringLiteral("CV"), 100);
        connect(oModo, &QComboBox::activated, this, [this](int i) {
            if (i == 1) focusField(oAceptar);
        });
        oProduccion = addNumero("oProduccion", QStringLiteral("Producción superior:"), 3);
        oVg = addNumero("oVg", QStringLiteral("Valor genét. superior:"), 3);
        oInsem1 = addFecha("oInsem1", QStringLiteral("Inseminada el día:"));
        oInsem2 = addFecha("oInsem2", QString(), oInsem1);
        oMaedi = addCombo("oMaedi", QStringLiteral("Indicar Maedi:"), {QStringLiteral("Si"), QStringLiteral("No")},
                          QStringLiteral("SN"), 60);
        // Maedi defaults to "No".
        oMaedi->setCurrentIndex(1);
        oEdad = addNumero("oEdad", QStringLiteral("Edad mayor de:"), 3);
        addExplica(flags);
        // In meat mode, the production field and its caption are hidden and their row is removed,
        // so EndLayout leaves no gap for them.
        if (kit::AppData().lCarne()) {
            oProduccion->hide();
            for (Fila& f : aFilas)
                if (!f.campos.empty() && f.campos.front() == oProduccion) f.label->hide();
            aFilas.erase(std::remove_if(aFilas.begin(), aFilas.end(),
                                        [this](const Fila& f) { return !f.campos.empty() && f.campos.front() == oProduccion; }),
                         aFilas.end());
        }
        checkFecha(oInsem1, nullptr, QString(), QString());
        checkFecha(oInsem2, oInsem1, QString(), kOrden);
        break;
    case Tipo::Prod:
    case Tipo::Desv:
    case Tipo::Carne:
        oNoPare = addFecha("oNoPare", QStringLiteral("Ovejas que no paren desde:"));
        // The no-lambing date is preset to today, and leaving it blank is refused as the user
        // exits the field.
        oNoPare->setText(hoy);
        checkFecha(oNoPare, nullptr, kNoParenVacia, QString());
        if (tipo == Tipo::Carne) {
            oSustituir = addCombo("oSustituir", QStringLiteral("Sustituir sigla ganadería de origen por número de partos:"),
                                  {QStringLiteral("Si"), QStringLiteral("No")}, QStringLiteral("SN"), 60);
            oSustituir->setCurrentIndex(1);
            auto* nota = addExplica(QStringLiteral("El número de partos (&P?&) se indicarán al final."));
            nota->setObjectName(QStringLiteral("oNotaPartos"));
            nota->hide();
            // The note about lambing numbers is shown only while "Si" (index 0) is selected.
            connect(oSustituir, &QComboBox::currentIndexChanged, this, [nota](int i) { nota->setVisible(i == 0); });
            addExplica(QStringLiteral("&I& Hija de inseminación  &*?& Estrellas  &N& No pare  &M& Maedi"));
        } else {
            addExplica(QStringLiteral("&I& Hija de inseminación  &M& Maedi  &P?& Partos  &N& No pare") +
                       (tipo == Tipo::Prod ? QStringLiteral("  &*?& Estrellas") : QStringLiteral("  &???& Litros")));
        }
        break;
    case Tipo::Trat: {
        oTratDesde = addFecha("oTratDesde", QStringLiteral("Tratamiento desde:"));
        oTratHasta = addFecha("oTratHasta", QStringLiteral("Hasta:"));
        oTratDesde->setText(hoy);
        oTratHasta->setText(hoy);
        // Both treatment lists start with a blank item, which stands for "none".
        const QStringList nombres = QStringList{QString()} + CARGATABLAS();
        oTrat1 = addCombo("oTrat1", QStringLiteral("Tratamiento:"), nombres, QString(), 160);
        oTrat2 = addCombo("oTrat2", QStringLiteral("2º tratamiento:"), nombres, QString(), 160);
        oCondicion = addCombo("oCondicion", QStringLiteral("Condición:"),
                              {QStringLiteral("Un tratamiento u otro"), QStringLiteral("Ambos tratamientos")}, QString(), 160);
        // The condition matters only when two treatments are chosen, so it and its caption are
        // shown only while both lists have a non-blank item.
        const auto muestra = [this] {
            const bool ambos = oTrat1->currentIndex() > 0 && oTrat2->currentIndex() > 0;
            oCondicion->setVisible(ambos);
            for (Fila& f : aFilas)
                if (!f.campos.empty() && f.campos.front() == oCondicion) f.label->setVisible(ambos);
        };
        connect(oTrat1, &QComboBox::currentIndexChanged, this, muestra);
        connect(oTrat2, &QComboBox::currentIndexChanged, this, muestra);
        checkFecha(oTratDesde, nullptr, kVacia, QString());
        checkFecha(oTratHasta, oTratDesde, kVacia, kOrden);
        addExplica(QStringLiteral("&M& Maedi  &?????& Tratamiento"));
        break;
    }
    case Tipo::Insem:
        addExplica(QStringLiteral("&I& Hija de inseminación  &????& Genotipo  &*?& Estrellas  &M& Maedi"));
        break;
    case Tipo::Marcar:
        oMarca = addTexto("oMarca", QStringLiteral("Marca a mostrar:"), 8, 90);
        // The reader's framing characters would cut the line the mark goes into.
        oMarca->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^\\[\\]|]*")), oMarca));
        break;
    case Tipo::Crotal:
        addNota(QStringLiteral("Se exporta el código con el crotal de saneamiento de cada oveja."));
        break;
    case Tipo::Celulas:
        oCelDesde = addFecha("oCelDesde", QStringLiteral("Desde la fecha de control:"));
        oCelHasta = addFecha("oCelHasta", QStringLiteral("Hasta la fecha de control:"));
        // The cell period defaults to the twelve months up to today.
        oCelDesde->setText(kit::dateToText(SALTAMES(kit::today(), -12)));
        oCelHasta->setText(hoy);
        oCelulas = addNumero("oCelulas", QStringLiteral("Nº de células superiores a:"), 5, 60);
        checkFecha(oCelDesde, nullptr, QString(), QString());
        checkFecha(oCelHasta, oCelDesde, QString(), kOrden);
        break;
    }
    // Only the basic, production, culling, treatment and meat screens get this line about the
    // question mark.
    if (tipo != Tipo::Marcar && tipo != Tipo::Crotal && tipo != Tipo::Insem && tipo != Tipo::Celulas)
        addExplica(QStringLiteral("El signo &?& se sustituye por el valor correspondiente."));
    EndLayout();
    // The condition row is hidden again after the layout is built, so it starts hidden until two
    // treatments are chosen.
    if (oCondicion) {
        oCondicion->hide();
        for (Fila& f : aFilas)
            if (!f.campos.empty() && f.campos.front() == oCondicion) f.label->hide();
    }
}

// The line width comes from the screen table, so the production screen gives 18.
int TFrmVarEquFija::Ancho() const { return pantalla(tipo).nAncho; }

// Reader model 3 gets a space between some fields; every other model gets none.
QString TFrmVarEquFija::sep() const { return nModelo_ == 3 ? QStringLiteral(" ") : QString(); }

bool TFrmVarEquFija::Criterios()
{
    reader::TParamEquiv& p = oValores->p;
    // Null fields belong to other layouts and are skipped. Every existing date must have a valid
    // format before the layout's own rules are checked.
    for (QLineEdit* e : {oInsem1, oInsem2, oNoPare, oTratDesde, oTratHasta, oCelDesde, oCelHasta})
        if (e && !EDITFECHA(e)) return refuse(fechaIncorrecta(e), e);
    switch (tipo) {
    case Tipo::Basica:
        if (!vacio(oInsem2) && !vacio(oInsem1)) {
            if (fechaDe(oInsem2) < fechaDe(oInsem1)) return refuse(kOrden, oInsem2);
            if (fechaDe(oInsem2) - fechaDe(oInsem1) > kDiasInseminacion) return refuse(kSieteDias, oInsem2);
        }
        // With only the second date filled, it becomes the single insemination date and the second
        // one is left empty: blank and the 5th give dInsem1 = the 5th, dInsem2 empty.
        p.dInsem1 = vacio(oInsem1) ? fechaDe(oInsem2) : fechaDe(oInsem1);
        p.dInsem2 = vacio(oInsem1) ? xbase::Date() : fechaDe(oInsem2);
        // A filter is on only when its field has a value, and production never filters in meat
        // mode.
        lProd_ = !kit::AppData().lCarne() && !vacio(oProduccion);
        nProd_ = oProduccion->text().toDouble();
        lVg_ = !vacio(oVg);
        nVg_ = oVg->text().toDouble();
        lMaedi_ = oMaedi->currentIndex() == 0;
        p.nEdad = oEdad->text().toInt();
        break;
    case Tipo::Prod:
    case Tipo::Desv:
    case Tipo::Carne:
        if (vacio(oNoPare)) return refuse(kNoParenVacia, oNoPare);
        p.dNoPare = fechaDe(oNoPare);
        lSustituir_ = oSustituir && oSustituir->currentIndex() == 0;
        break;
    case Tipo::Trat:
        if (vacio(oTratDesde)) return refuse(kVacia, oTratDesde);
        if (vacio(oTratHasta)) return refuse(kVacia, oTratHasta);
        if (fechaDe(oTratHasta) < fechaDe(oTratDesde)) return refuse(kOrden, oTratHasta);
        p.dTrat1 = fechaDe(oTratDesde);
        p.dTrat2 = fechaDe(oTratHasta);
        cTrat1_ = oTrat1->currentText().trimmed().toUpper();
        cTrat2_ = oTrat2->currentText().trimmed().toUpper();
        // A single treatment chosen in either list always ends up in cTrat1_. "Both" applies only
        // when both lists are filled and the second condition is picked.
        if (cTrat1_.isEmpty()) std::swap(cTrat1_, cTrat2_);
        lAmbos_ = !cTrat1_.isEmpty() && !cTrat2_.isEmpty() && oCondicion->currentIndex() == 1;
        break;
    case Tipo::Marcar:
        // A blank mark becomes the default text " Marcada", which is 8 characters long.
        cMarca_ = oMarca->text().trimmed().isEmpty() ? kMarcaDefecto : oMarca->text();
        break;
    case Tipo::Celulas:
        // Either end may be blank, and the order is checked only when both are present.
        if (!vacio(oCelDesde) && !vacio(oCelHasta) && fechaDe(oCelHasta) < fechaDe(oCelDesde))
            return refuse(kOrden, oCelHasta);
        p.dCel1 = fechaDe(oCelDesde);
        p.dCel2 = fechaDe(oCelHasta);
        p.nCelulas = oCelulas->text().toDouble();
        break;
    default:
        break;
    }
    return true;
}

int TFrmVarEquFija::PartosDe(const QString& codigo, bool cincoDias)
{
    // Starts from the lactation dates and adds each lambing date not already counted: two
    // lactations plus three lambings, one of them matching, give 4. With cincoDias set, MISMOPARTO
    // decides what counts as a match.
    QList<xbase::Date> contadas = oValores->fechasLactacion(codigo);
    for (const xbase::Date d : oValores->fechasParto(codigo)) {
        if (!(cincoDias ? MISMOPARTO(contadas, d) : contadas.contains(d))) contadas << d;
    }
    return int(contadas.size());
}

QString TFrmVarEquFija::MarcaTratamiento(const QString& codigo)
{
    const reader::TParamEquiv& p = oValores->p;
    kit::TDbfDataSet* ds = oValores->oDbfTrata;
    // With no treatment table, every animal gets five blanks.
    if (!ds) return QStringLiteral("     ");
    bool uno = false, otro = false;
    QString primera;
    const auto pos = ds->savePosition();
    ds->setOrder(QStringLiteral("Identific"));
    const QString clave = codigo.leftJustified(10, u' ', true);
    // The table is ordered and searched by code padded to 10 characters. The loop reads that
    // animal's rows only, and at the end it restores the row but not the order.
    for (ds->seek(clave); !ds->eof() && ds->getString(QStringLiteral("Ident")) == clave; ds->skip()) {
        const xbase::Date d = ds->getDate(QStringLiteral("Fecha"));
        if (d < p.dTrat1 || d > p.dTrat2) continue;
        const std::string raw = ds->getRaw(QStringLiteral("Tratamien"));
        const QString nombre = SETTEXTO(raw).toUpper().trimmed();
        // These are prefix matches. When no treatment was chosen, cTrat1_ is empty and every
        // treatment in the period matches.
        const bool esUno = nombre.startsWith(cTrat1_);
        const bool esOtro = !cTrat2_.isEmpty() && nombre.startsWith(cTrat2_);
        if (lAmbos_) {
            uno = uno || esUno;
            otro = otro || esOtro;
            continue;
        }
        // Outside "both" mode, only the first matching record gives the text.
        if (!(esUno || esOtro) || !primera.isNull()) continue;
        // The reader shows the stored bytes; its font has no accented lower case.
        std::string b = raw;
        while (!b.empty() && b.front() == ' ') b.erase(b.begin());
        // Leading spaces are removed and five bytes kept: "  abc de" becomes "abc d" and then "ABC
        // D" after the upper-casing below.
        b = b.substr(0, 5);
        for (char& c : b) {
            const unsigned char u = static_cast<unsigned char>(c);
            // The a–z bytes are upper-cased and the three listed byte values are replaced; every
            // other byte is left as stored.
            if (u >= 'a' && u <= 'z') c = char(u - 'a' + 'A');
            else if (u == 0xA4) c = char(0xA5);
            else if (u == 0xA1) c = 'I';
            else if (u == 0xA2) c = 'O';
        }
        while (!b.empty() && b.back() == ' ') b.pop_back();
        primera = SETTEXTO(b);
    }
    ds->restorePosition(pos);
    // "AMBOS" only when both treatments were seen in the period; otherwise the name is
    // right-justified to five characters, or five blanks.
    if (lAmbos_) return uno && otro ? QStringLiteral("AMBOS") : QStringLiteral("     ");
    return primera.isNull() ? QStringLiteral("     ") : primera.rightJustified(5);
}

QString TFrmVarEquFija::Texto(const TAnimalEquiv& a)
{
    reader::TValoresEquiv& v = *oValores;
    // The code is padded to 10 characters. code8 keeps characters 2–9 and code6 characters 4–9, so
    // "ES12345678" gives "12345678" and "345678".
    const QString codigo = a.cCodigo.leftJustified(10);
    const QString code8 = codigo.mid(2, 8);
    const QString code6 = codigo.mid(4, 6);
    const QString s = sep();
    const QString hijaIa = marca(v.hijaIa(a), "I");
    switch (tipo) {
    case Tipo::Basica: {
        // With neither filter set, every animal gets the "+" flag. The "V" flag is given only to
        // main-file animals.
        bool filtros = true;
        if (lProd_) filtros = filtros && v.lecheMedia(a.cCodigo) > nProd_;
        if (lVg_) filtros = filtros && v.vg(a.cCodigo).nVg > nVg_;
        const bool vieja = a.cFichero == u'G' && v.mayor(a);
        return codigo + QStringLiteral("  ") + marca(v.inseminada(a), "I") + marca(vieja, "V") + marca(filtros, "+") +
               (lMaedi_ ? marca(v.maedi(a), "M") : QStringLiteral(" ")) + hijaIa;
    }
    case Tipo::Prod:
    case Tipo::Desv: {
        // Males get a fixed "MACHO" line with no births or no-lambing mark.
        if (a.esMacho()) return code8 + s + QStringLiteral("MACHO ") + hijaIa + s + marca(v.maedi(a), "M");
        // Births dated close together count once here, and more than nine show as "P9".
        const QString partos = partosP(PartosDe(a.cCodigo, true), "P9");
        const QString noPare = v.noPare(a, v.p.dNoPare);
        if (tipo == Tipo::Prod)
            return code8 + u' ' + hijaIa + s + marca(v.maedi(a), "M") + s + partos + noPare +
                   estrellas(v.vg(a.cCodigo).nEstrellas);
        return code8 + hijaIa + s + marca(v.maedi(a), "M") + s + partos + s + noPare + s + NUM(v.lecheMedia(a.cCodigo), 3);
    }
    case Tipo::Trat:
        return code8 + u' ' + marca(v.maedi(a), "M") + u' ' + MarcaTratamiento(a.cCodigo);
    case Tipo::Insem:
        return code8 + hijaIa + genotipo4(a.cGenotipo) + estrellas(v.vg(a.cCodigo).nEstrellas) + marca(v.maedi(a), "M");
    case Tipo::Carne: {
        const QString gen = PS_GENOTIPO(a.cGenotipo);
        const QString maedi = marca(v.maedi(a), "M");
        if (a.esMacho()) {
            if (nModelo_ == 3) return code8 + u' ' + hijaIa + QStringLiteral(" MACHO ") + gen + u' ' + maedi;
            return code8 + QStringLiteral("MAC") + hijaIa + gen + maedi;
        }
        // Unlike the production layouts, every distinct date counts as a birth here, and more than
        // nine show as "P*".
        const int partos = PartosDe(a.cCodigo, false);
        const TValorGenetico& vg = v.vg(a.cCodigo);
        const QString est = estrellas(vg.nEstrellas);
        const QString noPare = v.noPare(a, v.p.dNoPare);
        const bool suspensa = v.enTabla(v.oDbfSuspensas, a.cCodigo);
        // When PASAGARVENZA accepts the animal, it gets the short six-digit code and " GARV",
        // whatever the substitution setting is.
        if (PASAGARVENZA(oGarvenza_, v.maedi(a), vg.nVg, partos, vg.nEstrellas, suspensa))
            return code6 + est + partosP(partos, "P*") + noPare + QStringLiteral(" GARV");
        if (lSustituir_)
            return code6 + s + hijaIa + s + est + s + noPare + s + gen + s + maedi + s + partosP(partos, "P*");
        return code8 + s + hijaIa + s + est + s + noPare + s + gen + s + maedi + s;
    }
    case Tipo::Marcar:
        // Only marked animals show the mark, cut to its last 8 characters and right-justified to
        // 8. All others get 8 blanks.
        return code8 + (marcadas_.contains(codigo) ? cMarca_.right(8).rightJustified(8) : QString(8, u' '));
    case Tipo::Crotal:
        return code8 + v.crotal(a);
    case Tipo::Celulas: {
        if (a.cFichero == u'O') return code8 + QStringLiteral("  NO INS");
        double suma = 0;
        int n = 0;
        if (!a.esMacho() && v.oDbfRControl) {
            kit::TDbfDataSet& ds = *v.oDbfRControl;
            const auto pos = ds.savePosition();
            ds.setOrder(QStringLiteral("Identific"));
            // Each control row has up to six dated cell counts. A count is skipped when its date
            // is empty, its count is not positive, or its date falls outside a period end that is
            // set.
            for (ds.seek(codigo); !ds.eof() && ds.getString(QStringLiteral("Identific")) == codigo; ds.skip())
                for (int i = 1; i <= kControlesCelulas; ++i) {
                    const xbase::Date d = ds.getDate(QStringLiteral("FCtrl") + QString::number(i));
                    const double c = ds.getNumber(QStringLiteral("Celulas") + QString::number(i));
                    if (d.empty() || c <= 0) continue;
                    if ((!v.p.dCel1.empty() && d < v.p.dCel1) || (!v.p.dCel2.empty() && d > v.p.dCel2)) continue;
                    suma += c;
                    ++n;
                }
            ds.restorePosition(pos);
        }
        const double media = n > 0 ? suma / n : 0;
        // Counts of 200 and 400 average 300, which is shown when its rounded value reaches the
        // threshold. A blank threshold reads as 0, so every animal then shows its figure, even 0.
        if (qRound(media) >= v.p.nCelulas) return code8 + NTRIM(media).rightJustified(8);
        return code8 + QString(8, u' ');
    }
    }
    return codigo;
}

void TFrmVarEquFija::AceptarClick()
{
    if (!Criterios()) return;
    if (tipo == Tipo::Marcar) {
        Selecciona();
        return;
    }
    Exporta();
}

void TFrmVarEquFija::Exporta()
{
    // The meat flag and the Garvenza thresholds must be set before Texto runs for the first
    // animal.
    if (tipo == Tipo::Carne) {
        oValores->lCarne = true;
        oGarvenza_ = UMBRALGARVENZA();
    }
    if (tipo == Tipo::Basica && oModo->currentIndex() == 1) {
        // The reader's table is emptied: a file without lines.
        std::unique_ptr<TFileExpEqui> tabla = OPENFILEEXPEQUI();
        const int n = EXPORTAREQUIVALENCIAS(*tabla->oArea, oValores->oDbfTblBolos, oValores->oDbfEquivale, Ancho());
        OPENFILEEXPEQUI(tabla);
        // A file that could not be written is not handed to the reader; the screen stays.
        if (n < 0) return;
        MSGAVISO(QStringLiteral("Generado fichero vacío"));
    } else {
        const int n = reader::exportaEquivalencias(*oValores, pantalla(tipo).lAuxiliarPropios, Ancho(),
                                                   [this](const TAnimalEquiv& a) { return Texto(a); });
        if (n < 0) return;
        avisoExportados(n);
    }
    // The reader is called and the screen closes only after a successful write.
    LLAMADAMT(QStringLiteral("C"));
    close();
}

void TFrmVarEquFija::Selecciona()
{
    reader::TValoresEquiv& v = *oValores;
    // Rebuilt on every click, so a second selection starts from the current animals.
    aFilasMarca.clear();
    {
        NoticeRef aviso = AVISO(QStringLiteral("Obteniendo ovejas vivas"));
        // Main and auxiliary animals are listed even without a transponder. Crossbred ones are
        // listed once per transponder, and only when they have no removal date.
        const auto anade = [this](const TAnimalEquiv& a) { aFilasMarca.push_back({a.cCodigo, a.cBolo}); };
        v.recorre(u'G', true, anade);
        v.recorre(u'A', true, anade);
        if (kit::AppData().lCruce())
            v.recorre(u'O', false, [this](const TAnimalEquiv& a) {
                if (!a.dBaja.empty()) return;
                if (!a.cBolo.trimmed().isEmpty()) aFilasMarca.push_back({a.cCodigo, a.cBolo});
                if (!a.cBolo2.trimmed().isEmpty()) aFilasMarca.push_back({a.cCodigo, a.cBolo2});
            });
        // The stable sort keeps an animal's transponders in the order they were collected.
        std::stable_sort(aFilasMarca.begin(), aFilasMarca.end(),
                         [](const FilaMarca& x, const FilaMarca& y) { return x.cCodigo < y.cCodigo; });
        ARESTORE(aviso);
    }
    MarkRows filas;
    // The dialog's rows match aFilasMarca by index, and the result is read back by index, so the
    // dialog must keep their number and order.
    for (const FilaMarca& f : aFilasMarca) filas.push_back({f.cCodigo.trimmed(), QStringLiteral(" ")});
    TFrmVarEquMarcar2 dlg(filas, cMarca_, this);
    if (kit::execModal(dlg) != kit::IdOk) return;
    // The marks are filled before any Texto call, because the marking layout's line depends on
    // them.
    marcadas_.clear();
    QSet<QString> reunidas;
    for (size_t i = 0; i < filas.size(); ++i) {
        reunidas.insert(aFilasMarca[i].cCodigo);
        if (filas[i].second == u"S") marcadas_.insert(aFilasMarca[i].cCodigo);
    }
    std::unique_ptr<TFileExpEqui> tabla = OPENFILEEXPEQUI();
    xbase::WorkArea& area = *tabla->oArea;
    for (const FilaMarca& f : aFilasMarca) {
        if (f.cBolo.trimmed().isEmpty()) continue;
        TAnimalEquiv a;
        a.cCodigo = f.cCodigo;
        ADDEXPEQUI(area, f.cBolo, Texto(a));
    }
    if (v.oDbfEquivale) {
        kit::TDbfDataSet& eq = *v.oDbfEquivale;
        for (eq.goTop(); !eq.eof(); eq.skip()) {
            TAnimalEquiv a;
            a.cCodigo = eq.getString(QStringLiteral("Identific")).leftJustified(10, u' ', true);
            const QString bolo = QString::fromLatin1(QByteArray::fromStdString(eq.getRaw(QStringLiteral("Bolo"))));
            // Extra transponders from equivale.dat are written only for animals in the list, and
            // only when the transponder was not already written.
            if (!reunidas.contains(a.cCodigo) || bolo.trimmed().isEmpty() || EXISTEEXPEQUI(area, bolo)) continue;
            ADDEXPEQUI(area, bolo, Texto(a));
        }
    }
    const int n = EXPORTAREQUIVALENCIAS(area, v.oDbfTblBolos, v.oDbfEquivale, Ancho());
    OPENFILEEXPEQUI(tabla);
    if (n < 0) return;
    avisoExportados(n);
    LLAMADAMT(QStringLiteral("C"));
    close();
}

// ---------------------------------------------------------------------------------------------
// Launchers

void MNUVAREQUBASE(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquBas>(QStringLiteral("TFrmVarEquBas"), parent); }
void MNUVAREQUPROD(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquProd>(QStringLiteral("TFrmVarEquProd"), parent); }
void MNUVAREQUDESV(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquDesv>(QStringLiteral("TFrmVarEquDesv"), parent); }
void MNUVAREQUTRAT(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquTrat>(QStringLiteral("TFrmVarEquTrat"), parent); }
void MNUVAREQUINSEM(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquInsem>(QStringLiteral("TFrmVarEquInsem"), parent); }
void MNUVAREQUMARCAR(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquMarcar>(QStringLiteral("TFrmVarEquMarcar"), parent); }
void MNUVAREQUCROTAL(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquCrotal>(QStringLiteral("TFrmVarEquCrotal"), parent); }
void MNUVAREQUICELULAS(QWidget* parent) { MUESTRANUEVOFORM<TFrmVarEquiCelulas>(QStringLiteral("TFrmVarEquiCelulas"), parent); }

void MNUVAREQUCARNE(QWidget* parent)
{
    // Both spellings of the file name are tried.
    if (!QFileInfo::exists(kit::localPath(QStringLiteral("CmSuspensas.dat"))) &&
        !QFileInfo::exists(kit::localPath(QStringLiteral("cmsuspensas.dat")))) {
        ERROR(QStringList{QStringLiteral("El programa no está actualizado con las últimas estructuras de datos."),
                          QStringLiteral("Utilize la opción \\ Varios \\ Importar datos \\ Datos de internet, para "
                                         "actualizar el Velmor.")});
        return;
    }
    MUESTRANUEVOFORM<TFrmVarEquCarne>(QStringLiteral("TFrmVarEquCarne"), parent);
}

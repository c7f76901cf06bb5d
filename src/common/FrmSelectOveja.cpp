/*
 * A fixed-size dialog listing the code column of one table chosen by an area name. The optional
 * sex filter must be set before Inicializa, which reads it while it opens the table, installs the
 * filter, positions the data set and builds the model. Return, Enter, Esc and a double click close
 * the dialog. Every close passes through done, which sets Cargo from the current record before the
 * base class finishes.
 */
#include "common/FrmSelectOveja.h"

#include "common/DbfLookup.h"
#include "kit/AppData.h"
#include "kit/DbfDataSet.h"
#include "kit/DbfModel.h"
#include "kit/TitleBar.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

#include <algorithm>

TFrmSelectOveja::TFrmSelectOveja(QWidget* parent) : kit::TForm(parent) { CreateForm(); }

void TFrmSelectOveja::CreateForm()
{
    setWindowTitle(QStringLiteral("Seleccionar oveja"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The width is at least 185, and wider when the title needs it.
    const int w = std::max(185, kit::titleWidth(*this));
    setFixedSize(w, 300);
    DBBrowse1 = new QTableView(this);
    DBBrowse1->setObjectName(QStringLiteral("DBBrowse1"));
    DBBrowse1->verticalHeader()->hide();
    DBBrowse1->setGeometry(8, 8, w - 16, 284);
    connect(DBBrowse1, &QTableView::doubleClicked, this, &TFrmSelectOveja::DBBrowse1DblClick);
}

void TFrmSelectOveja::FiltrarMachos()
{
    // The two filters exclude each other: the last call wins.
    lMacho = true;
    lHembra = false;
}

void TFrmSelectOveja::FiltrarHembras()
{
    lHembra = true;
    lMacho = false;
}

bool TFrmSelectOveja::Inicializa(QWidget* form, const QString& area)
{
    // Reparenting keeps the current flags so the form stays a dialog.
    if (form) setParent(form, windowFlags());
    struct Tabla {
        const char* area;
        const char* file;
        const char* index;
        const char* campo;
    };
    // Areas are tried in this order, and the first one the key starts with wins. For example,
    // "bajas2" becomes "BAJAS2" and opens bajas.dat with its code in Identific, while "AUXILIAR"
    // opens fundacio.dat with its code in Codigo.
    static const Tabla tablas[] = {
        {"GENEALO", "genealo.dat", "genealo.ind", "Identific"},   {"BAJAS", "bajas.dat", "bajas.ind", "Identific"},
        {"AUXILIAR", "fundacio.dat", "fundacio.ind", "Codigo"},   {"PRODUC", "produc.dat", "produc.ind", "Ident"},
        {"RCONTROL", "rcontrol.dat", "rcontrol.ind", "Identific"}, {"OTRAS", "otras.dat", "otras.ind", "Identific"},
        {"TRAT", "tratamie.dat", "tratamie.ind", "Ident"},
    };
    const QString key = area.toUpper();
    const Tabla* tabla = nullptr;
    for (const Tabla& t : tablas)
        if (key.startsWith(QLatin1String(t.area))) {
            tabla = &t;
            break;
        }
    if (!tabla) return false;
    // Keeps the area as given, not upper-cased.
    cAreaActiva = area;
    cCampoCodigo = QLatin1String(tabla->campo);
    oDbf = openTable(this, QLatin1String(tabla->file), QLatin1String(tabla->index));
    if (!oDbf) return false;
    // A table without a Sexo field ignores both filters. Females are "H" and males are "M".
    if ((lHembra || lMacho) && oDbf->hasField(QStringLiteral("Sexo"))) {
        const QString sexo = lHembra ? QStringLiteral("H") : QStringLiteral("M");
        oDbf->setFilter([sexo](kit::TDbfDataSet& ds) { return ds.getString(QStringLiteral("Sexo")) == sexo; });
    }
    // Starts on the first key at or after the farm's code, or on the first record when there is
    // none.
    oDbf->seek(kit::DbfKey(kit::AppData().cSigla()), true);
    if (oDbf->eof()) oDbf->goTop();
    oModel = new kit::TDbfModel(oDbf, this);
    // A single column: the table's code field, 145 wide.
    oModel->setColumns({{QStringLiteral("Código"), cCampoCodigo, 145}});
    oModel->attachView(DBBrowse1);
    oModel->showCurrent();
    return true;
}

void TFrmSelectOveja::DBBrowse1DblClick()
{
    if (oDbf && oDbf->isOpen() && !oDbf->eof()) accept();
}

void TFrmSelectOveja::DBBrowse1KeyDown(QKeyEvent* e)
{
    // Esc rejects, and Return or Enter accept only when there is a current record.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) DBBrowse1DblClick();
    else if (e->key() == Qt::Key_Escape) reject();
}

void TFrmSelectOveja::keyPressEvent(QKeyEvent* e)
{
    // These three keys are handled only here and do not reach the base form.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        DBBrowse1KeyDown(e);
        return;
    }
    kit::TForm::keyPressEvent(e);
}

void TFrmSelectOveja::FormClose(int result)
{
    // Cargo is set only on acceptance with a current record, and then holds the trimmed code. In
    // any other case it is an empty QVariant, so a cancelled dialog leaves no earlier code behind.
    Cargo = result == QDialog::Accepted && oDbf && !oDbf->eof() ? QVariant(oDbf->getString(cCampoCodigo).trimmed())
                                                               : QVariant();
}

void TFrmSelectOveja::done(int r)
{
    // Cargo must be set before the base done, so it is ready when the modal call returns.
    FormClose(r);
    kit::TForm::done(r);
}

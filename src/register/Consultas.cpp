/*
 * Shared building blocks of the one-animal consultation screens. abreConsulta reuses an open
 * screen of the class or creates one, and turns a register that will not open into a message and a
 * null result. preparaVentana sets up the window, and TAbreTablas opens the tables on the screen's
 * data source. TCabeceraOveja builds the animal band with CreaCabecera, then fills it with
 * MuestraCabecera from a DatosRegistro read elsewhere.
 */
#include "register/Consultas.h"

#include "common/Codigos.h"
#include "common/Helpers.h"
#include "common/MsgBox.h"
#include "kit/CdxDataSource.h"
#include "kit/DbfDataSet.h"
#include "kit/Form.h"
#include "shell/Aspecto.h"
#include "shell/MakeFiles.h"
#include "xbase/error.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace registro {

QWidget* abreConsulta(const char* clase, const std::function<QWidget*(QWidget*)>& crea, QWidget* parent, bool& nueva)
{
    // An open screen found by its class name is returned as it is, without calling crea.
    QWidget* form = GETFORM(QLatin1String(clase));
    nueva = !form;
    if (!nueva) return form;
    try {
        form = crea(parent ? parent : kit::mainForm());
    } catch (const xbase::Error& e) {
        // A missing register is named as every screen names it.
        common::sayTableError(e);
        // `nueva` stays true on this path, so callers tell a failure by the null result, not by
        // the flag.
        return nullptr;
    }
    // A closed screen is freed, so the next call finds none and builds a fresh one.
    form->setAttribute(Qt::WA_DeleteOnClose);
    return form;
}

void alFrente(QWidget* form)
{
    // Shown first so a newly built screen is visible before it is raised above its siblings and
    // given focus.
    form->show();
    form->raise();
    form->activateWindow();
}

void preparaVentana(QWidget* form, const char* clase, const char* titulo, const char* ayuda)
{
    form->setObjectName(QLatin1String(clase));
    form->setWindowTitle(QString::fromUtf8(titulo));
    form->setProperty("helpTopic", QString::fromUtf8(ayuda));
    // Setting window flags hides a widget that is already shown, so this belongs before the
    // screen's first show.
    form->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(10);
    form->setFont(f);
}

kit::TDbfDataSet* TAbreTablas::operator()(const char* member, const char* file, const char* index) const
{
    // The last argument opens the table read-only; Anotar passes false for the writable notes
    // table.
    return source_->openTable(QLatin1String(member), QLatin1String(file), QLatin1String(index), true);
}

kit::TDbfDataSet* TAbreTablas::Anotar() const
{
    return source_->openTable(QStringLiteral("oDbfAnotar"), QStringLiteral("IdentNot.dat"),
                              QStringLiteral("IdentNot.ind"), false);
}

void TAbreTablas::Registros(kit::TDbfDataSet*& genealo, kit::TDbfDataSet*& auxiliar, kit::TDbfDataSet*& bajas) const
{
    genealo = (*this)("oDbfGenealo", "genealo.dat", "Genealo.ind");
    auxiliar = (*this)("oDbfAuxiliar", "Fundacio.dat", "Fundacio.ind");
    bajas = (*this)("oDbfBajas", "Bajas.dat", "Bajas.ind");
}

// The width is measured on the formatted display of sixteen zeros, the longest transponder the
// label must hold.
void anchoBolo(QLabel* label) { shell::anchoDato(label, SAYBOLO(QString(16, u'0'))); }

// Fourteen characters: the electronic form ("ES" and twelve digits) or a tag as saneadas.dat keeps it.
void anchoCrotal(QLabel* label) { shell::anchoDato(label, QStringLiteral("ES") + QString(12, u'0')); }

QLabel* parDato(QWidget* group, QHBoxLayout* row, const char* caption, const char* name, int ancho)
{
    row->addWidget(shell::rotulo(caption, group));
    QLabel* v = shell::etiquetaDato(name, group);
    v->setMinimumWidth(ancho);
    row->addWidget(v);
    return v;
}

// Row 0 holds code, stars, genotype and transponder with their captions in columns 0 to 6. Row 1
// holds the status across columns 0 and 1, the date caption and date in 3 and 4, and the notes
// mark in 5. The maedi mark goes to the cell the caller gives.
QGridLayout* TCabeceraOveja::CreaCabecera(QWidget* form, QVBoxLayout* body, int filaMaedi, int columnaMaedi)
{
    auto* header = new QFrame(form);
    header->setObjectName(QStringLiteral("oCabecera"));
    header->setFrameShape(QFrame::StyledPanel);
    auto* h = new QGridLayout(header);
    h->addWidget(shell::rotulo("Código oveja:", header), 0, 0);
    oCodigo = shell::etiquetaDato("oCodigo", header);
    oCodigo->setMinimumWidth(90);
    h->addWidget(oCodigo, 0, 1);
    oEstrellas = shell::etiquetaDato("oEstrellas", header, false);
    h->addWidget(oEstrellas, 0, 2);
    h->addWidget(shell::rotulo("Genotipo:", header), 0, 3);
    oGenotipo = shell::etiquetaDato("oGenotipo", header);
    h->addWidget(oGenotipo, 0, 4);
    h->addWidget(shell::rotulo("Transponder:", header), 0, 5);
    oBolo = shell::etiquetaDato("oBolo", header);
    anchoBolo(oBolo);
    h->addWidget(oBolo, 0, 6);
    // The status colours (red) mean something, so the data look must not paint over them.
    oEstado = shell::etiquetaDato("oEstado", header, false);
    h->addWidget(oEstado, 1, 0, 1, 2);
    // A plain label rather than a fixed caption, because MuestraCabecera changes its text per
    // record.
    oLblNace = new QLabel(QStringLiteral("Fecha nac:"), header);
    oLblNace->setObjectName(QStringLiteral("oLblNace"));
    h->addWidget(oLblNace, 1, 3);
    oNace = shell::etiquetaDato("oNace", header);
    h->addWidget(oNace, 1, 4);
    oNotas = shell::etiquetaDato("oNotas", header);
    h->addWidget(oNotas, 1, 5);
    oMaedi = shell::etiquetaDato("oMaedi", header);
    h->addWidget(oMaedi, filaMaedi, columnaMaedi);
    body->addWidget(header);
    return h;
}

void TCabeceraOveja::MuestraCabecera(const QString& codigo, const DatosRegistro& r, kit::TDbfDataSet& anotar,
                                     kit::TDbfDataSet& maedi)
{
    oCodigo->setText(codigo.trimmed());
    oGenotipo->setText(r.cGenotipo);
    oBolo->setText(r.cBolo.isEmpty() ? QString() : SAYBOLO(r.cBolo));
    // Three states: in no register, culled with its culling date, or blank for an animal still in
    // the register.
    if (!r.enRegistro()) oEstado->setText(QStringLiteral("No encontrada"));
    else if (r.cFile == u"B") oEstado->setText(QStringLiteral("Baja desde ") + DTOC2(r.dBaja).trimmed());
    else oEstado->clear();
    // Set on every call, whatever the text, so the status always shows in red.
    shell::setTextColour(oEstado, QColor(255, 0, 0));
    // For the auxiliary register dNace holds the registration date, so the caption follows it.
    oLblNace->setText(r.cFile == u"A" ? QStringLiteral("Inscrita:") : QStringLiteral("Fecha nac:"));
    oNace->setText(DTOC2(r.dNace).trimmed());
    // An empty code shows neither mark and seeks nothing; otherwise the code is used as the caller
    // gives it.
    oNotas->setText(!codigo.isEmpty() && anotar.seek(kit::DbfKey(codigo)) ? QStringLiteral("Notas") : QString());
    oMaedi->setText(!codigo.isEmpty() && maedi.seek(kit::DbfKey(codigo)) ? QStringLiteral("Maedi") : QString());
}

} // namespace registro

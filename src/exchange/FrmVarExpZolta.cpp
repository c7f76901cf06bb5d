#include "exchange/FrmVarExpZolta.h"

#include "common/Helpers.h"
#include "common/TableMessages.h"
#include "common/MsgBox.h"
#include "kit/MsgForms.h"
#include "shell/MakeFiles.h"

TFrmVarExpZolta::TFrmVarExpZolta(QWidget* parent)
    : TFrmVarExpDisco(parent, QStringLiteral("TFrmVarExpZolta"), QStringLiteral("Exportar datos para Zolta"))
{
    setProperty("helpTopic", QStringLiteral("Exportar datos para Zolta por internet"));
}

void TFrmVarExpZolta::Copiar(const QString& carpeta, xbase::Date desde, xbase::Date hasta)
{
    try {
        escribeEnSuSitio(carpeta, {QStringLiteral("NACIMIEN.DAT")}, [&](const QStringList& rutas) {
            copiarPartos(rutas[0], desde, hasta, QStringLiteral("Copiando partos para Zolta"));
        });
    } catch (const std::exception& e) {
        MSGINFO(QStringLiteral("Error al copiar los datos") + u'\n' + common::tableErrorText(e));
    }
}

void MNUVAREXPZOLTA(QWidget* owner)
{
    if (MUESTRAFORM(QStringLiteral("TFrmVarExpZolta"))) return;
    // The births are read when Aceptar is pressed: a folder that never had them gets them empty
    // as the screen opens, as its other screens do.
    if (!shell::makeMissingTables({"PARTO"})) return;
    auto* form = new TFrmVarExpZolta(owner ? owner : kit::mainForm());
    form->setAttribute(Qt::WA_DeleteOnClose);
    form->show();
}

#pragma once
// The farm's lambings of a date range copied as a births table onto the backup drive (the
// setting Unidad): the base of the exports for the milk controllers and for the association.

#include "kit/Form.h"
#include "xbase/date.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmVarExpDisco : public kit::TForm {
    Q_OBJECT
public:
    QLineEdit* oDesde = nullptr;
    QLineEdit* oHasta = nullptr;
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    bool DesdeExit();
    bool HastaExit();
    void AceptarClick();

protected:
    TFrmVarExpDisco(QWidget* parent, const QString& objectName, const QString& caption);
    void FormInitialize() override;

    // Writes the files into the drive's folder (ending in "/"); the engine's errors escape.
    virtual void Copiar(const QString& carpeta, xbase::Date desde, xbase::Date hasta) = 0;
    // The births from the first lambing on or after `desde` up to `hasta` (to the end when
    // empty) into the new table `fichero`; the notice shows `aviso` meanwhile.
    static void copiarPartos(const QString& fichero, xbase::Date desde, xbase::Date hasta, const QString& aviso);
    // Has `escribe` write the files named (in the drive's folder) each beside its name, and puts
    // them all in place once all are whole; until then, and when anything fails, the drive keeps
    // the previous ones. Failures escape as the engine's xbase::Error naming the drive's files.
    static void escribeEnSuSitio(const QString& carpeta, const QStringList& nombres,
                                 const std::function<void(const QStringList& rutas)>& escribe);
};

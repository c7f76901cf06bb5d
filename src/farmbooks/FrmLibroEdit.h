#pragma once
// The entry dialog of an official register: a new entry, or the viewer's entry rewritten. It
// writes through the viewer's data set, so the viewer shows what was written.

#include "farmbooks/Libros.h"
#include "kit/Form.h"
#include "kit/SeenRecord.h"

#include <map>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace farmbooks {

class TFrmLibro;

class TFrmLibroEdit : public kit::TForm {
    Q_OBJECT
public:
    TFrmLibroEdit(TFrmLibro* viewer, bool alta);

    const TLibroDef& def;
    kit::TDbfDataSet* oDbf = nullptr;
    uint32_t nRec = 0;
    kit::SeenRecord oVisto; // the entry as the window was filled from it
    bool lAlta = true;

    QComboBox* oEspecie = nullptr;
    QLineEdit* oFecha = nullptr;
    std::map<QString, QWidget*> aCampos; // content field controls by field name
    QPushButton* oAceptar = nullptr;
    QPushButton* oCancelar = nullptr;

    void AceptarClick();
    bool FechaExit();

private:
    void CreateForm();
    void Carga();
    QString especie() const;
    QString valorTexto(const QString& campo) const;
    bool comprueba();
    bool compruebaApertura(const QString& especie, const QString& motivo, xbase::Date fecha);
    bool graba(const QString& especie, const QString& motivo, xbase::Date fecha, bool copiaCenso);
    void siguienteEntrega();
};

class TFrmLibroAlimentosEdit2013 : public TFrmLibroEdit {
    Q_OBJECT
public:
    using TFrmLibroEdit::TFrmLibroEdit;
};
class TFrmLibroMedicamentosEdit2013 : public TFrmLibroEdit {
    Q_OBJECT
public:
    using TFrmLibroEdit::TFrmLibroEdit;
};
class TFrmLibroPiensosMedEdit2013 : public TFrmLibroEdit {
    Q_OBJECT
public:
    using TFrmLibroEdit::TFrmLibroEdit;
};
class TFrmLibroAltasyBajasEdit2013 : public TFrmLibroEdit {
    Q_OBJECT
public:
    using TFrmLibroEdit::TFrmLibroEdit;
};
class TFrmLibroEntregasEdit : public TFrmLibroEdit {
    Q_OBJECT
public:
    using TFrmLibroEdit::TFrmLibroEdit;
};
class TFrmLibroAltasyBajasLotesEdit : public TFrmLibroEdit {
    Q_OBJECT
public:
    using TFrmLibroEdit::TFrmLibroEdit;
};

// The openers: the dialog for the viewer's entry (or a new one), modal, then the viewer
// refreshed. All six open the dialog of the viewer's register.
void MNULIBROEDIT(TFrmLibro* viewer, bool alta);
void MNULIBROALIMENTOSEDIT2013(TFrmLibro* viewer, bool alta);
void MNULIBROMEDICAMENTOSEDIT2013(TFrmLibro* viewer, bool alta);
void MNULIBROPIENSOSMEDEDIT2013(TFrmLibro* viewer, bool alta);
void MNULIBROALTASYBAJASEDIT2013(TFrmLibro* viewer, bool alta);
void MNULIBROENTREGASEDIT(TFrmLibro* viewer, bool alta);
void MNULIBROALTASYBAJASLOTESEDIT(TFrmLibro* viewer, bool alta);

} // namespace farmbooks

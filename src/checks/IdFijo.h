#pragma once
// An animal by its fixed identifier: its code without the first two characters (the flock where
// it is now), that is its origin flock and number. The registers are read on temporary tags
// "IdFijo" of their own data sets, so the form's registers keep their orders.

#include "common/Registros.h"

#include <QString>

#include <memory>

class QWidget;
namespace kit {
class TCdxDataSource;
class TDbfDataSet;
}

class TIdFijo {
public:
    kit::TCdxDataSource* oCdxDataSource = nullptr;
    kit::TDbfDataSet* oDbfGenealo = nullptr;
    kit::TDbfDataSet* oDbfAuxiliar = nullptr;
    kit::TDbfDataSet* oDbfBajas = nullptr;
    bool lFound = false;
    QString cIdFijo;
    QString cCodigo; // the code of the animal found, empty when none
    QString cFile;   // "G", "A" or "B" for the register that holds it, empty when none

    // Opens genealogies, auxiliary register and leavings read-only on the form (the
    // association's tables of every flock in the server editions, the farm's own otherwise) and
    // builds their tags. Throws the engine's error when a table cannot be opened.
    static std::unique_ptr<TIdFijo> New(QWidget* oForm, bool lServer);

    // Seeks the fixed identifier of the code (the last one sought when no code is given) in
    // genealogies, then the auxiliary register, then leavings.
    bool Seek(const QString& cCode = QString());

private:
    std::unique_ptr<TBuscaRegistro> oBusca_;
};
